#pragma once
// What a level may show while it runs, made ready when it opens: the dialogs' layouts and pictures,
// the lightning's glare, the digit maps, the particle files. Nothing a frame of play shows is read
// from disk then. Pictures decode on the loader threads while the level builds.
struct csvSection_s;

#include <string>
#include <vector>

namespace playmedia {

// What the backdrop of a background spawns while the level runs (GameSceneBackdrop.cpp): made ready
// and kept when the level opens, so that no spawn decodes or parses in the middle of play.
struct BackdropMedia {
    std::vector<std::string> pictures, particles;
    // Small enough for the play sheet's level shelf (drawn in the sheet's run when there is room).
    std::vector<std::string> shelved;
};
BackdropMedia backdropMedia(const std::string& background);

// Starts the level's own backdrop and track pictures decoding in the background, so that they
// decode side by side while the level builds; releases the backdrops and tracks of other levels
// that no node shows any more.
void startLevelPictures(const csvSection_s& record);
// Releases the pictures that neither this level nor the dialogs of play show and no node holds: at
// the opening, and again on the level's first frame, once the level it replaced has gone.
void releaseOtherLevels(const csvSection_s& record);
// A level was chosen and is made shortly: its pictures and those of play start decoding now, so that
// making it waits for none and they reach the device over the frames before it shows.
void prefetchLevelPictures(const csvSection_s& record);
// Parses the layouts and starts the pictures every level may need later; the slot machine's only
// when this win can open it (a first win of a level with a slot).
void preloadPlayMedia(bool slotAtTheWin = false);

}  // namespace playmedia

#pragma once
// Everything the game asks of the app that hosts it: adverts, rewarded videos, the app wall,
// leaderboards, the distribution channel and the country. The game reaches it only through
// LoginScene's static calls; the desktop host and the tests' scripted host implement it.
//
// A host answers through the native entries (HostEntries.h), always on the main thread.
// It must answer showEnterfullAdv and every showCountfullAdv with AdvShowCompelete: screen
// navigation waits for those answers.
#include <string>

#include "game/host/HostEntries.h"

class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Distribution channel; the app-wall button shows only for the channel the build names.
    virtual std::string getChannel() = 0;
    // Country code of the device, "CN" picks simplified Chinese texts.
    virtual std::string getCurrentCountry() = 0;

    virtual bool isVideoLoaded() = 0;
    // Asked at each level start so a video is ready for the continue offer.
    virtual void loadVideoLoaded() = 0;
    // A view to the end ends in RewardedVideoComplete.
    virtual void showVideoAdv() = 0;
    virtual void showlog(const std::string& text) = 0;

    // Answered by AdvShowCompelete(1, 0, shown).
    virtual void showEnterfullAdv() = 0;
    // Answered by AdvShowCompelete(target, id, shown).
    virtual void showCountfullAdv(int target, int id) = 0;
    // Whether the host can end the program at all (a browser page cannot): only then does the
    // back key on the bare home screen ask "Quit?".
    virtual bool canQuit() const { return true; }
    // The player answered "Quit" to that question; quitting is the host's, after its exit advert.
    virtual void showExitAdv() = 0;

    virtual void openAppWall() = 0;
    virtual int getAppWallNum() = 0;

    virtual void commitScore(int totalScore) = 0;
    virtual void commitSectionLevel(int passedLevels) = 0;
    virtual void commitExp(int totalExp) = 0;
    virtual void showAllRank() = 0;

    // Called once per frame on the main thread before the posted entries are delivered.
    virtual void update(float dt) {}

    // Where the host posts its answers.
    HostEntryQueue& entries() { return entries_; }

private:
    HostEntryQueue entries_;
};

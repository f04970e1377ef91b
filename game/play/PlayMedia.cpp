#include "game/play/PlayMedia.h"

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/particles/ParticleCache.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/LayoutCache.h"
#include "game/chain/Ball.h"
#include "game/chain/PathFile.h"
#include "game/data/swCsvMgr.h"
#include "game/popup/PopupStyle.h"

namespace playmedia {
namespace {

// Pictures a level shows by file name during play.
const char* const kPlayPictures[] = {"temp/jietu.png"};
// Small pictures of play that go into the sheet's band, so that they draw in its batches: the "+10"
// pop-up, the score and experience digits, the grotto's treasure and shine.
const char* const kSheetPictures[] = {"temp/scorenum.png", "temp/add10.png", "temp/exp_number.png",
                                      "temp/baozan3x.png", "temp/baozan2x.png"};
// A frame of the play sheet, to find its texture by.
constexpr const char* kSheetFrame = "shadow.png";
// The node of a level's overlay layout that shows its track picture.
constexpr const char* kTrackNode = "track";
const char* const kPlayParticles[] = {"particles/fire.plist"};
// The combo badge, and the notice of an achievement a level's end completes.
const char* const kPlayLayouts[] = {"Ui/Combox.csb", "Ui/achcomplete.csb"};
const char* const kNoticePictures[] = {"temp/achievboxt.png"};
// What the slot machine of a first win shows besides its layout's pictures (its reels' digits too).
const char* const kSlotPictures[] = {"temp/boxst1.png", "temp/atmosphere1.png", "temp/slotnum.png"};

// Sizes the popups' titles are set in beside their layouts' texts (win, fail and its score line, shop).
const int kPopupTitleSizes[] = {34, 30, 26};

const PopupStyle* const kPlayPopups[] = {&popups::kWinDialog,     &popups::kGameOverLayer, &popups::kResurrection,
                                         &popups::kGamePauseLayer, &popups::kLevelUpDialog, &popups::kBuyDialog};

// Pictures every level keeps ready: the dialogs', the badges', the glare.
std::set<std::string> playPictures() {
    eng::ui::LayoutCache* layouts = eng::Director::getInstance()->getLayoutCache();
    std::set<std::string> out(std::begin(kPlayPictures), std::end(kPlayPictures));
    for (const PopupStyle* style : kPlayPopups) {
        for (const std::string& p : layouts->picturesOf(style->layout)) out.insert(p);
        if (style->panelPicture && *style->panelPicture) out.insert(style->panelPicture);
    }
    for (const char* layout : kPlayLayouts)
        for (const std::string& p : layouts->picturesOf(layout)) out.insert(p);
    out.insert(std::begin(kNoticePictures), std::end(kNoticePictures));
    // Kept once loaded; loaded only for a level whose win opens the slot machine.
    for (const std::string& p : layouts->picturesOf(popups::kSlotDialog.layout)) out.insert(p);
    out.insert(popups::kSlotDialog.panelPicture);
    out.insert(std::begin(kSlotPictures), std::end(kSlotPictures));
    return out;
}

void startPicture(const std::string& name) {
    if (!name.empty()) eng::Director::getInstance()->getTextureCache()->addImageAsync(name);
}

void startLayout(const std::string& layout) {
    eng::ui::LayoutCache* layouts = eng::Director::getInstance()->getLayoutCache();
    for (const std::string& picture : layouts->picturesOf(layout)) startPicture(picture);
    // The first text of a size opens its face (fontconfig, the font file): done now, not as a dialog opens.
    for (int size : layouts->textSizesOf(layout)) eng::Director::getInstance()->getFont()->prepare("", size);
}

// The lap covers the level's paths name, read from its path files (once a file: `read` false only
// answers for files read before).
std::vector<std::string> lapCovers(const csvSection_s& record, bool read) {
    static std::map<std::string, std::vector<std::string>> known;
    std::vector<std::string> out;
    for (const std::string& file : record.lineFiles) {
        auto it = known.find(file);
        if (it == known.end()) {
            if (!read) continue;
            PathData path;
            std::vector<std::string> laps;
            if (loadPathFile(file, path))  // else the level logs it when it is made
                for (const OverlapInfo& lap : path.overlaps) laps.push_back(lap.file);
            it = known.emplace(file, std::move(laps)).first;
        }
        out.insert(out.end(), it->second.begin(), it->second.end());
    }
    return out;
}

}  // namespace

void releaseOtherLevels(const csvSection_s& record) {
    eng::Director* d = eng::Director::getInstance();
    std::set<std::string> mine = playPictures();
    if (!record.background.empty()) mine.insert(record.background);
    const BackdropMedia backdrop = backdropMedia(record.background);
    for (const std::string& picture : backdrop.pictures) mine.insert(picture);
    for (const std::string& picture : backdrop.shelved) mine.insert(picture);
    // Those decoded ahead for the shelf, when the level was chosen.
    for (const std::string& picture : lapCovers(record, false)) mine.insert(picture);
    for (const std::string& overlay : record.overlayLayouts)
        if (!overlay.empty())
            for (const std::string& picture : d->getLayoutCache()->picturesOf(overlay)) mine.insert(picture);
    // Another level's backdrop, track and realm pictures stay only while a node still shows them, so
    // nothing piles up from level to level (sheets and particle pictures are held by their caches).
    d->getTextureCache()->removeUnusedTexturesIf([&](const std::string& name) { return mine.count(name) == 0; });
    // Gates and lap covers of a level no node shows any more make room on the sheet's level shelf.
    d->getSpriteFrameCache()->releaseLevelPictures();
}

void startLevelPictures(const csvSection_s& record) {
    eng::Director* d = eng::Director::getInstance();
    // The ball texels the recolour rule reads are copied out, so the sheet drops its own pixel copy
    // once uploaded (a window's renderer); done at the loading screen already when it ran.
    Ball::keepRecolourSources();
    // Before the level's nodes are made, so that they find the packed pictures.
    eng::SpriteFrameCache* frames = d->getSpriteFrameCache();
    if (eng::SpriteFrame* frame = frames->getSpriteFrameByName(kSheetFrame)) {
        for (const char* picture : kSheetPictures) frames->addPictureToBand(picture, frame->getTexture());
        frames->setLevelSheet(frame->getTexture());
    }
    releaseOtherLevels(record);
    if (!record.background.empty()) startPicture(record.background);
    const BackdropMedia backdrop = backdropMedia(record.background);
    for (const std::string& picture : backdrop.pictures)
        if (!frames->getSpriteFrameByName(picture)) startPicture(picture);
    // The temple's glows between the backdrop and the track join the sheet's run from its shelf.
    for (const std::string& picture : backdrop.shelved)
        if (!frames->addLevelPicture(picture)) startPicture(picture);
    for (const std::string& file : backdrop.particles) d->getParticleCache()->get(file);
    // The gates drawn over the chains go on the sheet's level shelf, so the sprites after them join
    // the chains' run (the lap covers follow as the chains read their paths); the track is too big.
    for (const std::string& overlay : record.overlayLayouts) {
        if (overlay.empty()) continue;  // a level without overlays names none
        const std::string track = d->getLayoutCache()->pictureOf(overlay, kTrackNode);
        for (const std::string& picture : d->getLayoutCache()->picturesOf(overlay))
            if (picture == track || !frames->addLevelPicture(picture)) startPicture(picture);
    }
}

void prefetchLevelPictures(const csvSection_s& record) {
    eng::Director* d = eng::Director::getInstance();
    eng::SpriteFrameCache* frames = d->getSpriteFrameCache();
    eng::TextureCache* textures = d->getTextureCache();
    releaseOtherLevels(record);
    // Copied into the play sheet's band and shelf when the level is made: decoded, kept, not uploaded.
    auto startCopied = [&](const std::string& name) {
        if (!name.empty() && !frames->getSpriteFrameByName(name)) textures->addImageAsync(name, true);
    };
    for (const char* picture : kSheetPictures) startCopied(picture);
    startPicture(record.background);
    const BackdropMedia backdrop = backdropMedia(record.background);
    for (const std::string& picture : backdrop.pictures)
        if (!frames->getSpriteFrameByName(picture)) startPicture(picture);
    for (const std::string& picture : backdrop.shelved) startCopied(picture);
    for (const std::string& overlay : record.overlayLayouts) {
        if (overlay.empty()) continue;
        const std::string track = d->getLayoutCache()->pictureOf(overlay, kTrackNode);
        for (const std::string& picture : d->getLayoutCache()->picturesOf(overlay)) {
            if (picture == track)
                startPicture(picture);
            else
                startCopied(picture);
        }
    }
    // The lap covers the chains' paths name go on the shelf too.
    for (const std::string& picture : lapCovers(record, true)) startCopied(picture);
    for (const PopupStyle* style : kPlayPopups) {
        for (const std::string& picture : d->getLayoutCache()->picturesOf(style->layout)) startPicture(picture);
        startPicture(style->panelPicture);
    }
    for (const char* layout : kPlayLayouts)
        for (const std::string& picture : d->getLayoutCache()->picturesOf(layout)) startPicture(picture);
    for (const char* picture : kPlayPictures) startPicture(picture);
    for (const char* picture : kNoticePictures) startPicture(picture);
    // Small files with small pictures: read now, while the screen shows something else.
    for (const std::string& file : backdrop.particles) d->getParticleCache()->get(file);
    for (const char* file : kPlayParticles) d->getParticleCache()->get(file);
}

void preloadPlayMedia(bool slotAtTheWin) {
    eng::Director* d = eng::Director::getInstance();
    for (const PopupStyle* style : kPlayPopups) {
        startLayout(style->layout);
        startPicture(style->panelPicture);
    }
    for (const char* layout : kPlayLayouts) startLayout(layout);
    for (const char* picture : kPlayPictures) startPicture(picture);
    for (const char* picture : kNoticePictures) startPicture(picture);
    if (slotAtTheWin) {
        startLayout(popups::kSlotDialog.layout);
        startPicture(popups::kSlotDialog.panelPicture);
        for (const char* picture : kSlotPictures) startPicture(picture);
    }
    for (int size : kPopupTitleSizes) d->getFont()->prepare("", size);
    for (const char* file : kPlayParticles) d->getParticleCache()->get(file);
}

}  // namespace playmedia

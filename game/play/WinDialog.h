#pragma once
// The win dialog: score and best score, the gold and experience counted up, the experience bar
// running through any player levels passed (then the level-up plate), replay, levels and next.
#include <cstdint>

#include "engine/ui/Widget.h"
#include "game/popup/PopupFrame.h"

namespace eng::ui {
class LoadingBar;
class TextAtlas;
}  // namespace eng::ui
class GameScene;

class WinDialog : public eng::ui::Widget, public Closable {
public:
    static constexpr float kCountTick = 0.1f;
    static constexpr float kExpTitleWidth = 40.0f;  // the word on the experience star, at most

    // Built and opened at once: pays the gold and experience.
    static WinDialog* create(int levelId, int score, int expGain, int goldGain);
    // Built ahead of the win and kept out of the scene: the layout, the frame, the title and the
    // words that do not depend on the result; it pays nothing until it opens.
    static WinDialog* createReady(int levelId = 0);
    static constexpr int kBuildSteps = 4;
    // One piece of the building (the frame and its layout; the title; the fixed words, the figures'
    // places and the buttons; the figures the level's win cannot change unless it beats them: the
    // best so far and the experience bar's), so that building it ahead costs no frame much; false
    // when it failed.
    bool buildStep();
    bool buildAll();
    bool isBuilt() const { return builtSteps_ == kBuildSteps; }
    int getBuiltSteps() const { return builtSteps_; }
    // The win: fills in the result, pays the gold and experience, and starts the opening. Once;
    // false when the dialog could not be built or is already open.
    bool open(int levelId, int score, int expGain, int goldGain);
    // The level's own built dialog when the running scene has a level that kept one, else one built
    // now, opened with the result: what a win shows.
    static WinDialog* openForLevel(int levelId, int score, int expGain, int goldGain);

    void replayTouch(eng::Ref* sender, TouchEventType type);
    void homeTouch(eng::Ref* sender, TouchEventType type);
    void nextTouch(eng::Ref* sender, TouchEventType type);
    void showCallFun();
    void scheduleShowGoldEffect(eng::Node* node);
    void scheduleShowExpEffect(eng::Node* node);
    void animationClose() override;

    GameScene* levelLayer = nullptr;
    int levelId = 0, score = 0, expGain = 0, goldGain = 0;
    int expBefore = 0;
    int levelBefore = 0;
    int barLevel = 0;
    int barExp = 0;
    int shownExp = 0, shownGold = 0;
    bool buttonsEnabled = true;
    int progressSoundId = -1;
    eng::ui::LoadingBar* expBar = nullptr;
    eng::ui::TextAtlas* goldNumber = nullptr;
    eng::ui::TextAtlas* expNumber = nullptr;
    eng::Node* layoutRoot() const { return frame_.root; }

protected:
    WinDialog() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    void placeFigures();
    void finishExp(eng::Node* node);
    void leave(int target, int id);
    PopupFrame frame_;
    int builtSteps_ = 0;
    bool failed_ = false;
    bool opened_ = false;
};

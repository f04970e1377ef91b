#pragma once
// The level-up plate over the win dialog: the player level counts up from the old to the new one
// and the gold the passed levels paid counts up from 0. The gold is already in the profile.
#include "engine/ui/Widget.h"
#include "game/popup/PopupFrame.h"

namespace eng::ui {
class TextAtlas;
}

class LevelUpDialog : public eng::ui::Widget {
public:
    static constexpr float kGoldTick = 0.1f;
    static constexpr float kLevelTick = 0.3f;
    static constexpr int kGoOnText = 721;  // the plate's button: "Go on"

    static LevelUpDialog* create(int newLevel, int oldLevel, int gold, eng::Node* owner);
    bool init(int newLevel, int oldLevel, int gold, eng::Node* owner);

    void updataGoldExpPos();
    void showCallFun(eng::Node* node);
    void scheduleShowGoldEffect(eng::Node* node);
    void scheduleShowLevelEffect(eng::Node* node);
    void closeTouch(eng::Ref* sender, TouchEventType event);

    int shownLevel = 0;
    int targetLevel = 0;
    int goldTotal = 0;
    int shownGold = 0;
    eng::ui::TextAtlas* goldFigure = nullptr;
    eng::ui::TextAtlas* levelLabel = nullptr;
    eng::Node* layoutRoot() const { return frame_.root; }
    eng::Node* mask() const;

protected:
    LevelUpDialog() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    void addGoOnButton();

    PopupFrame frame_;
    eng::RefPtr<eng::Node> owner_;
};

#pragma once
// The level-up plate over the win dialog, which its mask dims: the new player level and the gold
// the passed levels paid stand final from its first frame, and Go on closes it. The gold is
// already in the profile.
#include "engine/ui/Widget.h"
#include "game/popup/PopupFrame.h"

namespace eng::ui {
class TextAtlas;
}

class LevelUpDialog : public eng::ui::Widget {
public:
    static constexpr int kGoOnText = 721;  // the plate's button: "Go on"

    static LevelUpDialog* create(int newLevel, int oldLevel, int gold, eng::Node* owner);
    bool init(int newLevel, int oldLevel, int gold, eng::Node* owner);

    void updataGoldExpPos();
    void closeTouch(eng::Ref* sender, TouchEventType event);

    // What the plate shows: the target figures from the first frame.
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

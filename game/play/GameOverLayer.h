#pragma once
// The fail overlay: the lose gauge (every fourth failure gives a life back), replay, back to the
// level select, and a video button while a rewarded video is loaded.
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/popup/PopupFrame.h"
#include "game/host/ScreenNavigation.h"

namespace eng {
class ProgressTimer;
}

class GameOverLayer : public eng::Layer, public Closable, public VideoStatusView {
public:
    static constexpr float kGaugeStep = 12.5f;  // percent per failure; four fill a half circle
    static constexpr int kLossesForHeart = 4;   // levels lost in a row that give a heart
    static constexpr int kRingText = 731;       // "%d/4 lost in a row: a free heart", under the ring
    static constexpr float kRingLabelY = 184;

    static GameOverLayer* create(bool animate);
    bool init(bool animate);

    void restartTouchDowm(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void homeTouchDowm(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void videoTouchDowm(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void showCallFun();
    void showBarCallFun();
    void showLoveCallFun(eng::Node* heart);
    void updataVideoStatu() override;
    void animationClose() override;

    int loseBefore = 0;
    bool animate = false;
    eng::ProgressTimer* gauge = nullptr;
    eng::Node* layoutRoot() const { return frame_.root; }

protected:
    GameOverLayer() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    void twoButtons();
    PopupFrame frame_;
};

#pragma once
// The pause overlay over a frozen level: go on, play again, or back to the level select. It sits
// on the level layer itself as its child "pause".
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/popup/PopupFrame.h"

class GamePauseLayer : public eng::Layer {
public:
    static constexpr int kRestartCostText = 704;  // "Restart costs 1 life"

    static GamePauseLayer* create();
    bool init() override;

    void restartTouchDowm(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void homelTouchDowm(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void continueTouchDowm(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    eng::Node* layoutRoot() const { return frame_.root; }

protected:
    GamePauseLayer() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    PopupFrame frame_;
};

#pragma once
// The continue offer when a chain reaches the end of its path: 500 gold or a rewarded video buy a
// rewind; closing it lets the level fail.
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"
#include "game/popup/PopupFrame.h"
#include "game/host/ScreenNavigation.h"

class Resurrection : public eng::Node, public Closable, public VideoContinueOffer {
public:
    static constexpr int kPrice = 500;
    static constexpr int kGivesText = 730;  // what the continue gives, under the heart

    static Resurrection* create();
    bool init() override;

    void resurrection() override;
    void back(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void coinbtnListener(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void videobtnListener(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void animationClose() override;

    eng::Node* layoutRoot() const { return frame_.root; }

protected:
    Resurrection() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    PopupFrame frame_;
    eng::ui::Widget* videoButton_ = nullptr;
    bool paid_ = false;  // one continue per offer, whatever arrives later
};

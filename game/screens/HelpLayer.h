#pragma once
// The help popup: two picture pages that teach the game, with a caption under each little scene
// in the device's language, and arrows to the first and the last page.
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"
#include "game/popup/PopupFrame.h"

namespace eng::ui {
class PageView;
}

class HelpLayer : public eng::Node, public Closable {
public:
    static constexpr float kArrowScroll = 0.5f;  // seconds an arrow takes to turn the page

    // One caption of a help page: its text and the centre of its band in the picture (y down,
    // as the picture is drawn).
    struct Caption {
        int textId;
        float x, y;
    };
    static const std::vector<Caption>& captionsOf(int page);
    static constexpr float kCaptionWidth = 270;

    static HelpLayer* create();
    bool init() override;

    void leftTouchDowm(eng::Ref* sender, eng::ui::Widget::TouchEventType event);
    void rightTouchDowm(eng::Ref* sender, eng::ui::Widget::TouchEventType event);
    void closeTouchDown(eng::Ref* sender, eng::ui::Widget::TouchEventType event);
    void update(float dt) override;
    void animationClose() override;
    void animationCloseFun(eng::Node* node);

    eng::Node* layoutRoot() const { return frame_.root; }
    eng::ui::Widget* panel() const { return frame_.panel; }
    eng::ui::PageView* list() const { return list_; }
    eng::ui::Widget* left() const { return left_; }
    eng::ui::Widget* right() const { return right_; }

protected:
    HelpLayer() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    void addPage(const char* picture, int page);

    PopupFrame frame_;
    eng::ui::PageView* list_ = nullptr;
    eng::ui::Widget* left_ = nullptr;
    eng::ui::Widget* right_ = nullptr;
};

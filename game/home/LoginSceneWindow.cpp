// The home screen laid out again for a window of another shape: the picture centred (stretched across
// a wide window), the menu at mid-height, the header at the top right, the bottom bar at the right.
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "game/host/LoginScene.h"

namespace {
constexpr double kWideAspect = 1.8;  // wider than this, a stretched copy of the picture fills the sides
constexpr float kPictureWidth = 1280;
}  // namespace

void LoginScene::onViewResized() {
    if (!back_) return;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Size size = back_->getContentSize();
    back_->setPosition(eng::Vec2((win.width - size.width) / 2, (win.height - size.height) / 2));

    eng::Node* wide = back_->getChildByName("wideback");
    if (double(win.width) / win.height > kWideAspect) {
        if (!wide) {
            wide = eng::ui::ImageView::create("temp/loginback.jpg");
            wide->setName("wideback");
            wide->setPosition(eng::Vec2(size.width / 2, size.height / 2));
            back_->addChild(wide, -1);
        }
        wide->setScale(win.width / kPictureWidth, 1.0f);
        back_->setCascadeOpacityEnabled(false);
        back_->setOpacity(0);
    } else if (wide) {
        wide->removeFromParent();
        back_->setOpacity(255);
    }

    if (eng::Node* menu = back_->getChildByName("Image_7")) {
        const eng::Vec2 at = menu->convertToWorldSpaceAR(eng::Vec2());
        menu->setPosition(back_->convertToNodeSpace(eng::Vec2(at.x, win.height / 2)));
    }
    if (head_) {
        const eng::Size hs = head_->getContentSize();
        head_->setPosition(back_->convertToNodeSpace(eng::Vec2(win.width - hs.width - 100, win.height - hs.height)));
    }
    updataVideoStatu();  // the bottom bar keeps to the right edge
}

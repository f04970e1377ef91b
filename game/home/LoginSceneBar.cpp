// The home screen's bottom bar: achievements, leaderboards, the rewarded video when one is ready,
// and the app wall on the channel that has one.
#include <cstdio>

#include "engine/scene/Director.h"
#include "engine/time/Actions.h"
#include "engine/ui/Text.h"
#include "game/host/LoginScene.h"
#include "game/sound/SoundManager.h"

#ifndef ORBELA_APP_WALL_CHANNEL
#error "ORBELA_APP_WALL_CHANNEL names the distribution channel whose builds show the app wall (see CMakeLists.txt)"
#endif

namespace {

eng::ui::Widget* childWidget(eng::Node* parent, const char* name) {
    return parent ? dynamic_cast<eng::ui::Widget*>(parent->getChildByName(name)) : nullptr;
}

// Moves a button sideways only; its height stays as the layout set it.
void placeX(eng::ui::Widget* button, float x) {
    if (button) button->setPosition(eng::Vec2(x, button->getPosition().y));
}

bool wallChannel() { return LoginScene::getChannel() == LoginScene::appWallChannel(); }

}  // namespace

const char* LoginScene::appWallChannel() { return ORBELA_APP_WALL_CHANNEL; }

// Call this whenever a video may have become ready or been used up, since the bar does not follow
// that by itself.
void LoginScene::updataVideoStatu() { layoutBar(isVideoLoaded()); }

// Chooses the buttons and the bar's width: the wide bar is for all four buttons, and every smaller
// set uses the narrow one.
void LoginScene::layoutBar(bool videoReady) {
    if (!bar_) return;
    eng::ui::Widget* a = childWidget(bar_, "btn_achieve");
    eng::ui::Widget* r = childWidget(bar_, "btn_rank");
    eng::ui::Widget* v = childWidget(bar_, "btn_video");
    eng::ui::Widget* w = appButton_;
    // The button's own visibility is the test, so it has to be set before the bar is laid out.
    const bool wall = w && w->isVisible();
    float width = kWideBar;
    if (v) v->setVisible(true);
    // Splits the bar into equal slots and puts each button at the middle of its own: two buttons
    // on a width of 400 go to 100 and 300. width is captured by reference, so it must be changed
    // before the call. A null button still takes up a slot.
    auto spread = [&](std::initializer_list<eng::ui::Widget*> buttons) {
        const float n = float(buttons.size());
        float i = 0;
        for (eng::ui::Widget* b : buttons) placeX(b, (2 * i++ + 1) * width / (2 * n));
    };
    if (videoReady) {
        if (wall) {
            spread({a, r, v, w});
        } else {
            width = kNarrowBar;
            spread({a, r, v});
        }
    } else {
        if (v) v->setVisible(false);
        width = kNarrowBar;
        if (wall)
            spread({a, r, w});
        else
            spread({a, r});
    }
    // With this left on, an image widget takes its size from its texture and the width set next
    // would not hold.
    bar_->ignoreContentAdaptWithSize(false);
    bar_->setContentSize(eng::Size(width, kBarHeight));
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Node* parent = bar_->getParent();
    // Half the width in from the right edge: in a window 1280 wide, a bar of 400 is placed at
    // 1080.
    const eng::Vec2 at(win.width - width / 2, kBarHeight / 2.0f + 20);
    bar_->setPosition(parent ? parent->convertToNodeSpace(at) : at);
}

void LoginScene::initAppWall() {
    appButton_ = childWidget(bar_, "btn_app");
    appBadge_ = childWidget(appButton_, "red");
    // Set during init already, because layoutBar counts the button only when it is visible.
    if (appButton_) appButton_->setVisible(wallChannel());
}

void LoginScene::addAppWallAniamtion() {
    appNum_ = 0;
    if (!appButton_) return;
    appButton_->setVisible(wallChannel());
    appButton_->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::BEGAN)
            SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
        appwallButtonDown(sender, type);
    });
    // The resting place is read before the button is lifted, as the drop has to end there.
    const eng::Vec2 p = appButton_->getPosition();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 world = appButton_->getParent()->convertToWorldSpace(p);
    const float height = appButton_->getContentSize().height * appButton_->getScaleY();
    // Half the scaled height above the window's top. In a window 720 high, a button 80 high starts
    // at 760, then bounces down to its place in 1.5 s.
    const eng::Vec2 above = appButton_->getParent()->convertToNodeSpace(eng::Vec2(world.x, win.height + height / 2));
    appButton_->setPosition(above);
    appButton_->runAction(eng::EaseBounceOut::create(eng::MoveTo::create(1.5f, p)));
    setAppNum(getAppWallNum());
}

void LoginScene::setAppNum(int n) {
    appNum_ = n;
    // The badge is updated a moment later by an action. changeAppText reads appNum_ when it runs,
    // so after several quick calls the newest number is shown.
    runAction(eng::Sequence::create(eng::DelayTime::create(0.01f), eng::CallFunc::create([this] { changeAppText(); })));
}

void LoginScene::changeAppText() {
    if (!appBadge_) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", appNum_);
    auto* num = dynamic_cast<eng::ui::Text*>(appBadge_->getChildByName("num"));
    // The label is made on first use and centred on the badge; later calls find it by its name and
    // only change the text.
    if (!num) {
        num = eng::ui::Text::create("", "", 20);
        num->setTag(10);
        num->setName("num");
        const eng::Size size = appBadge_->getContentSize();
        num->setPosition(eng::Vec2(size.width / 2, size.height / 2));
        appBadge_->addChild(num);
    }
    num->setString(text);
}

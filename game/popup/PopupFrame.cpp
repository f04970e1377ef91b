/*
 * Builds a popup's node tree from a PopupStyle and runs its opening and closing motions. build
 * puts the mask and then the layout root under the owner, startOpening fades the mask in and moves
 * either the root or the panel, and close drops the popup below the window and removes the owner.
 * recentre shifts the dialog by the change in window centre since centre_ was last set, so build
 * has to come before the others.
 */
#include "game/popup/PopupFrame.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/time/Actions.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/WindowCover.h"
#include "game/popup/PopupTexts.h"

eng::ui::Widget* seek(eng::Node* root, const char* name) { return eng::ui::Helper::seekWidgetByName(root, name); }

bool PopupFrame::open(eng::Node* popup, const PopupStyle& s, std::function<void()> opened) {
    if (!build(popup, s)) return false;
    startOpening(std::move(opened));
    return true;
}

bool PopupFrame::build(eng::Node* popup, const PopupStyle& s) {
    // When the layout fails to load, the mask already hangs under popup and root is null, which
    // makes startOpening, recentre and close return at once.
    owner = popup;
    // Only the address is kept, so the style must outlive the frame, as the constants in popups
    // do.
    style = &s;
    if (*s.name) popup->setName(s.name);
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    // The veil covers the whole window, the bars beside a level included, and follows a resize; the
    // dialog keeps to the window's centre.
    auto* cover = eng::ui::WindowCover::create();
    mask = cover;
    popup->addChild(mask);
    cover->fitToWindow();
    centre_ = eng::Vec2(win.width * 0.5f, win.height * 0.5f);
    // The callback holds this, so the frame must stay alive at the same address for as long as the
    // cover can report a resize.
    cover->onWindowResized = [this] { recentre(); };
    mask->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    mask->setBackGroundColor(eng::Color3B(0, 0, 0));
    mask->setOpacity(0);
    mask->setTouchEnabled(true);
    if (*s.maskName) mask->setName(s.maskName);
    if (s.maskCloses)
        mask->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            // onMaskReleased is looked up at the touch, not when the listener is added, so it may
            // be assigned after build.
            if (type == eng::ui::Widget::TouchEventType::ENDED && onMaskReleased) onMaskReleased();
        });

    root = eng::ui::LayoutReader::createNode(s.layout);
    if (!root) {
        eng::log("%s: the layout %s did not load", *s.name ? s.name : "popup", s.layout);
        return false;
    }
    popup->addChild(root);
    popuptexts::sizeOutlines(root);
    root->setPosition(eng::Vec2(win.width * 0.5f, win.height * 0.5f));
    panel = seek(root, s.panel);
    if (auto* picture = dynamic_cast<eng::ui::ImageView*>(panel)) picture->loadTexture(s.panelPicture);
    if (s.panelMoves && panel) {
        // The root stays at the window origin; the panel comes to the centre and does the moving.
        root->setPosition(eng::Vec2());
        panel->setPosition(eng::Vec2(win.width * 0.5f, win.height * 0.5f));
    }
    return true;
}

void PopupFrame::startOpening(std::function<void()> opened) {
    if (!owner || !root || !style) return;
    const PopupStyle& s = *style;
    // Built ahead, the window may have changed since.
    if (auto* cover = dynamic_cast<eng::ui::WindowCover*>(mask)) cover->fitToWindow();
    recentre();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (mask) mask->runAction(eng::FadeTo::create(s.maskFade, s.maskOpacity));
    const float panelHeight = panel ? panel->getContentSize().height * panel->getScaleY() : 0;
    eng::Node* moving = s.panelMoves && panel ? static_cast<eng::Node*>(panel) : root;

    eng::FiniteTimeAction* done = eng::CallFunc::create([opened] {
        if (opened) opened();
    });
    switch (s.opening) {
        case PopupStyle::Opening::Scale:
            moving->setScale(0.01f);
            moving->runAction(eng::Sequence::create(eng::EaseSineOut::create(eng::ScaleTo::create(0.2f, 1.0f)), done));
            break;
        case PopupStyle::Opening::Slide:
            // The start lies half a panel above the top edge: a window 600 high and a panel drawn
            // 400 high put the root at y = 800.
            root->setPosition(eng::Vec2(win.width * 0.5f, win.height + panelHeight * 0.5f));
            root->runAction(eng::Sequence::create(
                eng::EaseBackOut::create(
                    eng::MoveTo::create(s.slideTime, eng::Vec2(win.width * 0.5f, win.height * 0.5f + s.slideRestLift))),
                done));
            break;
        case PopupStyle::Opening::None:
            // No action runs here, so opened is called before startOpening returns.
            if (opened) opened();
            break;
    }
}

void PopupFrame::close() {
    if (closing_ || !owner || !root) return;
    closing_ = true;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float h = panel ? panel->getContentSize().height * panel->getScaleY() : 0;
    eng::Node* moving = style->panelMoves && panel ? static_cast<eng::Node*>(panel) : root;
    // An opening still under way would go on writing position or scale during the drop. Stopping
    // it also drops its last step, so opened is then never called.
    moving->stopAllActions();
    // The last step of the drop captures the node and not this, so it reads nothing from the
    // frame.
    eng::Node* popup = owner;
    moving->runAction(eng::Sequence::create(eng::EaseBackIn::create(eng::MoveTo::create(0.5f, eng::Vec2(win.width * 0.5f, -h / 2))),
                                          eng::CallFunc::create([popup] { popup->removeFromParent(); })));
    if (style->fadeMaskOnClose && mask) mask->runAction(eng::FadeOut::create(0.2f));
}

void PopupFrame::recentre() {
    if (!root) return;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    eng::Node* moving = style && style->panelMoves && panel ? static_cast<eng::Node*>(panel) : root;
    // A shift rather than a fixed position keeps any offset such as slideRestLift: a window going
    // from 800 to 1000 wide moves the dialog 100 to the right.
    moving->setPosition(moving->getPosition() + (centre - centre_));
    centre_ = centre;
}

/*
 * Runs a pick-one-of-three prize as a chain of animations, each step starting the next through a
 * callback. The opened frame starts the drop of the boxes, the first landing allows a choice, the
 * chosen box moves to the middle and opens, and only then is the reward drawn and shown. Three
 * members guard the order: boxesReady_ admits a choice, chosen_ makes it final, and collected_
 * lets the reward be paid once. The reward goes to the player's profile first, and the effect that
 * follows depends on the screen beneath.
 */
#include "game/home/GiftDialog.h"

#include <cstdio>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/chain/RandomEngine.h"
#include "game/data/swCsvMgr.h"
#include "game/home/RewardEffects.h"
#include "game/host/GameAnalytics.h"
#include "game/popup/PopupButtons.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"

namespace {
using Touch = eng::ui::Widget::TouchEventType;
}  // namespace

// The type is drawn first, then for gold an amount from that type's range, so a life takes one
// number from the shared engine and gold takes two. The ranges leave out 100: gold is 51 to 99 or
// 101 to 150.
GiftDialog::Reward GiftDialog::drawReward() {
    Reward r;
    r.type = orbela::randomInt(1, 3);
    if (r.type == 1)
        r.amount = 1;
    else if (r.type == 2)
        r.amount = orbela::randomInt(51, 99);
    else
        r.amount = orbela::randomInt(101, 150);
    return r;
}

GiftDialog* GiftDialog::create() { return eng::createAutoreleased<GiftDialog>(); }

bool GiftDialog::init() {
    if (!Widget::init()) return false;
    analytics::GameAnalytics::event("passcount", nullptr);
    boxesReady_ = false;
    // The callback starts the drop and makes the boxes visible, so it has to come after init has
    // finished: the loop below would hide them again.
    if (!frame_.open(this, popups::kGiftDialog, [this] { showCallFun(this); })) return false;
    eng::Node* root = frame_.root;
    if (eng::ui::Widget* des = seek(root, "des")) {
        rewards::setLabel(des, swCsvMgr::getInstance()->GetCsvLanguage()->getByID(71));
        // The hidden flag also tells randomBoxCompelte that the hint has not appeared yet, and the
        // zero opacity is where its fade begins.
        des->setVisible(false);
        des->setOpacity(0);
    }
    for (int i = 1; i <= 3; ++i)
        if (eng::ui::Widget* b = box(i)) b->setVisible(false);
    if (eng::ui::Widget* burst = seek(root, "box_open")) burst->setVisible(false);
    for (const char* name : {"reward", "des1", "btn_get"})
        if (eng::ui::Widget* w = seek(root, name)) w->setVisible(false);
    return true;
}

// Looks up "box1" to "box3" by the layout's names; null when the frame has no root or the layout
// has no such box, so callers test the result.
eng::ui::Widget* GiftDialog::box(int i) const {
    char name[8];
    std::snprintf(name, sizeof name, "box%d", i);
    return frame_.root ? seek(frame_.root, name) : nullptr;
}

void GiftDialog::showCallFun(eng::Node*) { startRandomBox(); }

void GiftDialog::startRandomBox() {
    eng::ui::Widget* back = frame_.panel;
    if (!back) return;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    for (int i = 1; i <= 3; ++i) {
        eng::ui::Widget* b = box(i);
        if (!b) continue;
        b->setVisible(true);
        const eng::Vec2 rest = b->getPosition();
        // The start height is worked out in window coordinates and converted to those of the box's
        // parent, where positions are set. In a window 720 high, a box 100 high starts at 770.
        // Only y is used, so the box falls straight down onto its own x.
        const float top =
            b->getParent()->convertToNodeSpace(eng::Vec2(win.width / 2, win.height + b->getContentSize().height / 2)).y;
        b->setPosition(eng::Vec2(rest.x, top));
        // A falling box takes touches too: before one has landed a touch only clicks.
        b->setTouchEnabled(true);
        b->addTouchEventListener([this](eng::Ref* s, Touch t) { boxTouch(s, t); });
        // The boxes start 0.2 seconds apart and each needs 0.65 seconds to fall, squash and
        // settle, so they report at 0.65, 0.85 and 1.05 seconds. The squash scales by kBoxScale:
        // 1.56 wide and 0.975 high, then back to 1.3.
        b->runAction(eng::Sequence::create(
            eng::DelayTime::create((i - 1) * 0.2f), eng::EaseSineIn::create(eng::MoveTo::create(0.3f, rest)),
             eng::ScaleTo::create(0.15f, 1.2f * kBoxScale, 0.75f * kBoxScale),
             eng::ScaleTo::create(0.15f, kBoxScale, 1.1f * kBoxScale), eng::ScaleTo::create(0.05f, kBoxScale, kBoxScale),
             eng::CallFuncN::create([this](eng::Node* n) { randomBoxCompelte(n); })));
    }
}

// Called once per landing box. The first call already opens the choice, while the others may still
// be moving.
void GiftDialog::randomBoxCompelte(eng::Node* node) {
    if (chosen_) return;
    boxesReady_ = true;
    (void)node;
    if (eng::ui::Widget* des = seek(frame_.root, "des")) {
        // Only the first landing finds the hint hidden; the later ones must not start its fade
        // again.
        if (!des->isVisible()) {
            des->setVisible(true);
            des->runAction(eng::FadeIn::create(0.1f));
        }
    }
}

void GiftDialog::boxTouch(eng::Ref* sender, Touch type) {
    if (type != Touch::ENDED) return;
    SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
    // The click above sounds even for a touch that is refused here, either before the first
    // landing or after a choice.
    if (!boxesReady_ || chosen_) return;
    auto* chosen = dynamic_cast<eng::ui::Widget*>(sender);
    if (!chosen) return;
    for (int i = 1; i <= 3; ++i) {
        eng::ui::Widget* b = box(i);
        if (!b) continue;
        b->setTouchEnabled(false);
        if (b == chosen) {
            chosen_ = i;
        } else {
            // A box still falling would go on moving while it fades, and would report its landing
            // after the choice.
            b->stopAllActions();
            b->runAction(eng::FadeOut::create(0.1f));
        }
    }
    if (eng::ui::Widget* des = seek(frame_.root, "des")) des->runAction(eng::FadeOut::create(0.1f));
    const eng::Size panel = frame_.panel ? frame_.panel->getContentSize() : eng::Size();
    // The chosen box may itself still be falling; its old sequence would pull against the move to
    // the middle.
    chosen->stopAllActions();
    // The move, the two stretches and the pause take 1.2 seconds in all before boxOpen runs. For a
    // panel of 600 by 400 the target is (300, 160), as kOpenLift is negative.
    chosen->runAction(eng::Sequence::create(
        eng::EaseSineOut::create(eng::MoveTo::create(0.5f, eng::Vec2(panel.width / 2, panel.height / 2 + kOpenLift))),
         eng::ScaleTo::create(0.2f, kBoxScale, 1.2f * kBoxScale), eng::ScaleTo::create(0.2f, kBoxScale, kBoxScale),
         eng::DelayTime::create(0.1f), eng::ScaleTo::create(0.2f, kBoxScale, 1.3f * kBoxScale), eng::CallFuncN::create([this](eng::Node* n) { boxOpen(n); })));
}

void GiftDialog::boxOpen(eng::Node* opened) {
    SoundManager::getInstance()->playEffectSound("Sound/giftopen.mp3");
    opened->setVisible(false);
    eng::Node* root = frame_.root;
    if (eng::ui::Widget* burst = seek(root, "box_open")) {
        burst->setVisible(true);
        burst->enableCascadeOpacityInTree();
        burst->setOpacity(255);
        burst->runAction(eng::Sequence::create(eng::DelayTime::create(0.05f),
                                               eng::Spawn::create(eng::ScaleTo::create(0.2f, 1.5f), eng::FadeOut::create(0.2f))));
    }
    // Drawn only now and without looking at chosen_, so the box picked has no influence on the
    // prize. A type other than 0 is also what lets btngetTouch pay, so this comes before the
    // button is wired.
    reward_ = drawReward();
    swCsvLanguage* texts = swCsvMgr::getInstance()->GetCsvLanguage();
    if (auto* picture = dynamic_cast<eng::ui::ImageView*>(seek(root, "reward"))) {
        picture->loadTexture(reward_.type == 1 ? "givelove.png" : "giftgold.png", TextureResType::PLIST);
        picture->setVisible(true);
        picture->setOpacity(0);
        picture->setScale(0.01f);
        // The picture reaches full size after 0.2 seconds and full opacity after 0.3.
        picture->runAction(eng::Spawn::create(eng::FadeIn::create(0.3f), eng::ScaleTo::create(0.2f, kRewardScale)));
    }
    if (eng::ui::Widget* button = seek(root, "btn_get")) {
        if (auto* label = dynamic_cast<eng::ui::Text*>(seek(button, "label"))) {
            label->setString(texts->getByID(74));
            label->enableShadow(eng::Color4B(60, 131, 217, 255), eng::Size(3, -3), 2);
        }
        button->enableCascadeOpacityInTree();
        button->setVisible(true);
        button->setOpacity(0);
        button->setTouchEnabled(true);
        wireButton(button, [this, button] { btngetTouch(button, Touch::ENDED); });
        button->runAction(eng::FadeIn::create(0.1f));
    }
    if (eng::ui::Widget* des1 = seek(root, "des1")) {
        std::string text = texts->getByID(73);
        if (reward_.type != 1) {
            char line[128];
            // Text 72 is itself the format, so it may hold one conversion for an int and no other.
            // A result longer than 127 bytes is cut. A life uses text 73 as it stands.
            std::snprintf(line, sizeof line, texts->getByID(72).c_str(), reward_.amount);
            text = line;
        }
        rewards::setLabel(des1, text);
        des1->setVisible(true);
        des1->setOpacity(0);
        des1->runAction(eng::FadeIn::create(0.1f));
    }
}

// Does nothing before a box has opened, after the reward is collected or while the frame is
// closing.
void GiftDialog::btngetTouch(eng::Ref*, Touch type) {
    if (type != Touch::ENDED || collected_ || !reward_.type || frame_.isClosing()) return;
    collected_ = true;
    PlayerInfo* player = PlayerInfo::getInstance();
    if (reward_.type == 1)
        player->addLoveWithOutLimit(1);
    else
        player->addMoney(reward_.amount);
    // The payment is already made, so these branches only choose the show. Over neither screen the
    // dialog just closes.
    if (rewards::isOverHome()) {
        eng::Node* picture = seek(frame_.root, "reward");
        // The flight starts at the prize picture in world coordinates, or at the world's origin
        // when the layout has no picture.
        const eng::Vec2 from = picture ? picture->convertToWorldSpaceAR(eng::Vec2()) : eng::Vec2();
        if (reward_.type == 1)
            rewards::flyLoveToHome(from, 1);
        else
            rewards::flyGoldToHome(from, reward_.amount);
        rewards::refreshHomeVideo();
    } else if (rewards::isOverLevel()) {
        if (reward_.type == 1) {
            SoundManager::getInstance()->playEffectSound("Sound/buylove.mp3");
        } else {
            SoundManager::getInstance()->playEffectSound("Sound/gold.mp3");
            rewards::playCoinRain(999);
        }
    }
    animationClose();
}

// Pays nothing itself: the reward is credited in btngetTouch, before it calls this.
void GiftDialog::animationClose() { frame_.close(); }

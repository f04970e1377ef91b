/*
 * Runs one play of a three-reel slot whose outcome is settled before it turns: init() stores the
 * prize, and the reels are steered to its digits. The first press of the spin button starts the
 * reels, update() brakes them from right to left, and slotStopCallFun() for the leftmost opens the
 * payout. From there either a second press pays the prize or videofinish() pays double; both set
 * collected_, which shuts out the other. Both then go through addColletEffect() to finish(), which
 * may open the win dialog and removes this one.
 */
#include "game/home/SlotDialog.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/particles/ParticleSystem.h"
#include "game/data/swCsvMgr.h"
#include "game/home/RewardEffects.h"
#include "game/host/LoginScene.h"
#include "game/play/WinDialog.h"
#include "game/popup/PopupButtons.h"
#include "game/popup/PopupTexts.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"

namespace {
using Touch = eng::ui::Widget::TouchEventType;

std::string number(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}
}  // namespace

SlotDialog* SlotDialog::create(int prize, int levelId, int score, int exp, int gold) {
    return eng::createAutoreleased<SlotDialog>(prize, levelId, score, exp, gold);
}

// For a prize of 250 the reels get 2, 5 and 0, which getItemTagBuyNum() turns into face tags 5, 2
// and 7.
int SlotDialog::getNum(int reel) const {
    switch (reel) {
        case 1: return prize_ >= 1000 ? 9 : prize_ / 100 % 10;
        case 2: return prize_ / 10 % 10;
        case 3: return prize_ % 10;
        default: return 0;
    }
}

// The digits 0 to 9 each occur once in kFaceValues, so the fallback of 0 is reached just for a
// value outside that range; tag 0 is the face showing 7.
int SlotDialog::getItemTagBuyNum(int value) {
    for (int tag = 0; tag < static_cast<int>(kFaceValues.size()); ++tag)
        if (kFaceValues[tag] == value) return tag;
    return 0;
}

bool SlotDialog::init(int prize, int levelId, int score, int exp, int gold) {
    if (!Widget::init()) return false;
    prize_ = prize;
    levelId_ = levelId;
    score_ = score;
    exp_ = exp;
    gold_ = gold;
    // spinning_ is not cleared again after the spin, which is how spinTouch() tells the first
    // press from a later one.
    spinning_ = collectReady_ = collected_ = false;
    reelsToStop_ = 3;
    sinceSpin_ = sinceStop_ = 0;
    if (!frame_.open(this, popups::kSlotDialog)) return false;
    eng::Node* root = frame_.root;
    eng::ui::Widget* back = frame_.panel;
    if (auto* reelFrame = dynamic_cast<eng::ui::ImageView*>(seek(root, "slot_node"))) reelFrame->loadTexture("temp/boxst1.png");

    if (back) {
        const eng::Size panel = back->getContentSize();
        light_ = eng::Sprite::create("temp/atmosphere1.png");
        if (light_) {
            light_->setPosition(eng::Vec2(panel.width / 2, panel.height / 2 - 36));
            back->addChild(light_);
            // Every 0.2 s the light swaps between its two textures, for as long as the sprite runs
            // its actions.
            light_->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::DelayTime::create(0.2f), eng::CallFuncN::create([this](eng::Node* n) { scheduleSlotAni(n); }))));
        }
    }

    videoButton_ = seek(root, "videobtn");
    if (videoButton_) {
        videoButton_->setVisible(false);
        videoButton_->addTouchEventListener([this](eng::Ref* s, Touch t) {
            if (t == Touch::BEGAN) SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
            videobtnListener(s, t);
        });
    }
    spinButton_ = seek(root, "btn_spin");
    if (spinButton_) {
        spinButton_->setPositionX(311);
        spinButton_->addTouchEventListener([this](eng::Ref* s, Touch t) {
            if (t == Touch::BEGAN) SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
            spinTouch(s, t);
        });
        if (auto* label = dynamic_cast<eng::ui::Text*>(seek(spinButton_, "label"))) {
            label->setString(swCsvMgr::getInstance()->GetCsvLanguage()->getByID(91));
            // The layout's colour is the letters' own: as a tint it would turn the white outline pink too.
            const eng::Color3B letters = label->getColor();
            label->setTextColor(eng::Color4B(letters.r, letters.g, letters.b, 255));
            label->setColor(eng::Color3B::white());
            label->enableOutline(eng::Color4B(255, 255, 255, 255), 3);
            label->enableShadow(eng::Color4B(0, 0, 0, 255), eng::Size(3, -3), 2);
        }
    }

    // The layout's "item" is a hidden template; the reels are filled with clones of it, and each
    // clone has to be made visible again.
    auto* item = dynamic_cast<eng::ui::Widget*>(root->getChildByName("item"));
    if (item) item->setVisible(false);
    for (int i = 1; i <= 3; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "slot_node_%d", i);
        eng::ui::Widget* window = seek(root, name);
        if (!window) continue;
        windows_[i - 1] = window;
        const eng::Size size = window->getContentSize();
        eng::Node* reel = eng::Node::create();
        // The tag is the reel's index 0 to 2: wrapFaces() finds the window by it and
        // slotStopCallFun() recognises the last reel by it.
        reel->setTag(i - 1);
        reel->setPosition(eng::Vec2(0, 0));
        window->addChild(reel);
        reels_[i - 1] = reel;
        if (!item) continue;
        for (int n = 0; n < 10; ++n) {
            eng::ui::Widget* face = item->clone();
            face->setVisible(true);
            rewards::setLabel(face, number(kFaceValues[n]));
            face->setTag(n);
            // Faces are stacked upwards one window height apart, centred: with a height of 100
            // they sit at 50, 150 and so on up to 950, so tag 0 fills the window at first.
            face->setPosition(eng::Vec2(size.width / 2, (2 * n + 1) * size.height / 2));
            reel->addChild(face);
        }
    }
    // Without this update() would not run, so the reels would neither wrap nor stop.
    scheduleUpdate();
    return true;
}

void SlotDialog::scheduleSlotAni(eng::Node*) {
    lightIndex_ = lightIndex_ == 1 ? 2 : 1;
    if (light_) light_->setTexture(lightIndex_ == 1 ? "temp/atmosphere1.png" : "temp/atmosphere2.png");
}

// Serves both uses of the button. While the reels turn, spinning_ is set but collectReady_ is not,
// so a press then does nothing.
void SlotDialog::spinTouch(eng::Ref*, Touch type) {
    if (type != Touch::ENDED) return;
    if (!spinning_) {
        SoundManager::getInstance()->playEffectSound("Sound/slotrotation.mp3");
        if (spinButton_) spinButton_->setBright(false);
        spinning_ = true;
        for (int k = 0; k < 3; ++k) {
            eng::Node* reel = reels_[k];
            if (!reel) continue;
            // The reels start 0.1 s apart and cruise at 5 * a units a second: 1400, 1300 and 1200
            // from left to right. The 10000 s move stands in for an endless one; update() cuts it
            // off when the reel's turn to stop comes.
            const float a = 280.0f - 20.0f * k;
            reel->runAction(eng::Sequence::create(
                eng::DelayTime::create(k * 0.1f), eng::EaseBackIn::create(eng::MoveBy::create(1.0f, eng::Vec2(0, -a))),
                eng::MoveBy::create(10000.0f, eng::Vec2(0, -5 * a * 10000.0f))));
        }
        return;
    }
    if (!collectReady_ || collected_) return;
    collected_ = true;
    collectReady_ = false;
    SoundManager::getInstance()->playEffectSound("Sound/slotcollect.mp3");
    // The gold is added before the coin rain, so the payment doesn't wait for the effect's
    // callback.
    PlayerInfo::getInstance()->addMoney(prize_);
    addColletEffect();
    // Just the layout is hidden; the dialog itself stays until finish(), which the coin rain calls
    // back.
    if (frame_.root) frame_.root->setVisible(false);
}

// Asks for the video but pays nothing; the gold comes with videofinish(). collectReady_ is left
// alone, so the plain prize can still be collected if the video brings no answer.
void SlotDialog::videobtnListener(eng::Ref*, Touch type) {
    if (type != Touch::ENDED || collected_) return;
    setButtonLive(videoButton_, false);
    LoginScene::showVideoAdv();
}

// Does nothing if the prize was already collected, for example by a press made while the video was
// pending.
void SlotDialog::videofinish() {
    if (collected_) return;
    collected_ = true;
    collectReady_ = false;
    SoundManager::getInstance()->playEffectSound("Sound/slotcollect.mp3");
    PlayerInfo::getInstance()->addMoney(2 * prize_);
    setButtonLive(spinButton_, false);
    // The prize in words counts up to its double, then the coins rain as after a collect.
    showPrizeWords(kDoubledText, prize_);
    shownPrize_ = prize_;
    // Rounded up so that the count takes at most kDoubleTicks ticks: a prize of 250 gives a step
    // of 13, and the 20th tick is capped at 500. The minimum of 1 keeps small prizes counting.
    const int step = std::max(1, (prize_ + kDoubleTicks - 1) / kDoubleTicks);
    schedule(
        [this, step](float) {
            shownPrize_ = std::min(2 * prize_, shownPrize_ + step);
            showPrizeWords(kDoubledText, shownPrize_);
            if (shownPrize_ < 2 * prize_) return;
            unschedule("doubling");
            runAction(eng::Sequence::create(eng::DelayTime::create(kDoubledHold), eng::CallFunc::create([this] {
                addColletEffect();
                if (frame_.root) frame_.root->setVisible(false);
            })));
        },
        kDoubleTick, "doubling");
}

// The text is created on the first call and reused afterwards, so the doubling rewrites the same
// words.
void SlotDialog::showPrizeWords(int textId, int gold) {
    eng::ui::Widget* back = frame_.panel;
    if (!back) return;
    if (!prizeWords_) {
        prizeWords_ = eng::ui::Text::create("", "", 46);
        prizeWords_->setName("prizewords");
        prizeWords_->setTextColor(eng::Color4B(255, 232, 120, 255));
        prizeWords_->enableOutline(eng::Color4B(122, 20, 50, 255), popuptexts::outlineFor(46));
        back->addChild(prizeWords_, 120);
        prizeWords_->setPosition(eng::Vec2(back->getContentSize().width / 2, 400));
    }
    prizeWords_->setString(popuptexts::format(textId, gold));
    popuptexts::fitWidth(prizeWords_, back->getContentSize().width - 200);
}

void SlotDialog::update(float dt) {
    if (spinning_) {
        sinceSpin_ += dt;
        // The gap timer starts only after kFirstStopAfter, so the first reel brakes a little over
        // 2.3 s into the spin (1.5 + 0.8).
        if (sinceSpin_ >= kFirstStopAfter) sinceStop_ += dt;
        // Counts down from 3, so the units reel stops first and the hundreds reel last; at 0 no
        // reel is left to stop.
        const int n = reelsToStop_;
        if (n > 0 && sinceStop_ > kStopGap && reels_[n - 1] && windows_[n - 1]) {
            eng::Node* reel = reels_[n - 1];
            eng::Node* target = reel->getChildByTag(getItemTagBuyNum(getNum(n)));
            const float H = windows_[n - 1]->getContentSize().height;
            const float y = target ? reel->getPositionY() + target->getPositionY() : 0;
            // Waits until the target face is high above the window, so the last stretch covers at
            // least seven window heights. With a height of 100 and the face at 820, the reel moves
            // down 770 and the face rests at 50, the middle.
            if (target && y >= 7.5f * H) {
                reelsToStop_ = n - 1;
                sinceStop_ = 0;
                // The endless move must go first, or it would keep pulling the reel down during
                // the braking move.
                reel->stopAllActions();
                reel->runAction(eng::Sequence::create(
                    eng::EaseOut::create(eng::MoveBy::create(kStopTime, eng::Vec2(0, -(y - H / 2))), 5.0f),
                    eng::CallFuncN::create([this](eng::Node* r) { slotStopCallFun(r); })));
            }
        }
    }
    for (eng::Node* reel : reels_)
        if (reel) wrapFaces(reel);
}

// Makes ten faces look like an endless strip: a face more than a window height below the window's
// bottom edge goes on top of the one with the previous tag. It changes the face's place within the
// reel, so the reel's own move is undisturbed.
void SlotDialog::wrapFaces(eng::Node* reel) {
    const int index = reel->getTag();
    if (index < 0 || index > 2 || !windows_[index]) return;
    const float H = windows_[index]->getContentSize().height;
    for (int tag = 0; tag < 10; ++tag) {
        eng::Node* face = reel->getChildByTag(tag);
        if (!face || reel->getPositionY() + face->getPositionY() >= -H) continue;
        // Tag 0 follows tag 9, closing the ring. Going through the tags in rising order lets
        // several faces wrap in one pass, since the lower neighbour has already moved; if 9 and 0
        // both drop out, 0 keeps its place and follows on the next pass.
        eng::Node* below = reel->getChildByTag(tag == 0 ? 9 : tag - 1);
        if (below) face->setPositionY(below->getPositionY() + H);
    }
}

int SlotDialog::shownValue(int i) const {
    eng::Node* reel = getReel(i);
    // getReel() gives null for i outside 1 to 3, so this test also keeps the index into windows_
    // in range. The result is then -1.
    if (!reel || !windows_[i - 1]) return -1;
    const float middle = windows_[i - 1]->getContentSize().height / 2;
    int best = -1;
    float nearest = 1e9f;
    for (int tag = 0; tag < 10; ++tag) {
        eng::Node* face = reel->getChildByTag(tag);
        if (!face) continue;
        const float d = std::fabs(reel->getPositionY() + face->getPositionY() - middle);
        if (d < nearest) {
            nearest = d;
            best = kFaceValues[tag];
        }
    }
    return best;
}

void SlotDialog::slotStopCallFun(eng::Node* reel) {
    const int t = reel->getTag();
    // Tags 2, 1, 0 stop in that order and play slotstop1, slotstop2 and slotstop3.
    SoundManager::getInstance()->playEffectSound("Sound/slotstop" + number(3 - t) + ".mp3");
    // All reels brake for the same kStopTime, so the leftmost, which brakes last, also finishes
    // last; its stop means the whole prize is showing.
    if (t != 0 || collected_) return;
    if (spinButton_) {
        if (auto* label = dynamic_cast<eng::ui::Text*>(seek(spinButton_, "label")))
            label->setString(swCsvMgr::getInstance()->GetCsvLanguage()->getByID(92));
        setButtonLive(spinButton_, true);
        spinButton_->setPositionX(183);
    }
    collectReady_ = true;
    showPrizeWords(kPrizeText, prize_);
    if (videoButton_) {
        // The button appears even when no video is loaded, but it is live only when there is one.
        videoButton_->setVisible(true);
        setButtonLive(videoButton_, LoginScene::isVideoLoaded());
    }
    if (eng::ui::Widget* back = frame_.panel) {
        const eng::Size panel = back->getContentSize();
        if (eng::ParticleSystem* coins = eng::ParticleSystem::create("particles/coins_1.plist")) {
            coins->setAutoRemoveOnFinish(true);
            coins->setPosition(eng::Vec2(panel.width / 2, panel.height / 2 + 30));
            back->addChild(coins, 100);
        }
    }
    SoundManager::getInstance()->playEffectSound("Sound/slotgold.mp3");
}

// The callback holds a reference, so the dialog still exists when the rain calls finish().
void SlotDialog::addColletEffect() {
    eng::RefPtr<eng::Node> keep(this);
    rewards::playCoinRain(999, [keep] { static_cast<SlotDialog*>(keep.get())->finish(); });
}

// A negative score means no win dialog follows. The local reference keeps this object alive until
// the function returns, even if the parent held the last other one.
void SlotDialog::finish() {
    eng::RefPtr<eng::Node> keep(this);
    if (score_ >= 0) {
        if (eng::Scene* running = eng::Director::getInstance()->getRunningScene())
            if (WinDialog* dialog = WinDialog::openForLevel(levelId_, score_, exp_, gold_)) running->addChild(dialog);
    }
    removeFromParent();
}

// Closing this way pays no gold here and doesn't go through finish().
void SlotDialog::animationClose() { frame_.close(); }

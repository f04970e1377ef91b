/*
 * Builds the overlay for a lost level and runs its buttons and its ring of consecutive losses.
 * init records the loss in the player's profile at once and keeps the earlier count in loseBefore,
 * which drives the later animation. That runs as a chain: showCallFun fills the ring,
 * showBarCallFun brings in the heart on the fourth loss, and showLoveCallFun reveals the last
 * piece. The restart and home buttons leave through LoginScene::showCountfullAdv, and the next
 * screen is opened by the host's answer.
 */
#include "game/play/GameOverLayer.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/popup/PopupButtons.h"
#include "game/popup/PopupTexts.h"
#include "game/host/LoginScene.h"
#include "game/play/GameScene.h"
#include "game/play/LevelTicket.h"
#include "game/profile/PlayerInfo.h"

GameOverLayer* GameOverLayer::create(bool animate) { return eng::createAutoreleased<GameOverLayer>(animate); }

bool GameOverLayer::init(bool shouldAnimate) {
    if (!Layer::init()) return false;
    animate = shouldAnimate;
    PlayerInfo* player = PlayerInfo::getInstance();
    loseBefore = player->getLoseTimes();
    player->addLoseTimes(1);
    // The heart is granted here, whether or not the animation plays. With three earlier losses the
    // count becomes 4, one heart is added and the count returns to 0, while loseBefore still holds
    // 3 for showBarCallFun.
    if (player->getLoseTimes() > 3) {
        player->addLoveWithOutLimit(1);
        player->setLoseTimes(0);
    }

    if (!frame_.open(this, popups::kGameOverLayer, [this] { showCallFun(); })) return false;
    eng::Node* root = frame_.root;
    if (auto* box = dynamic_cast<eng::ui::ImageView*>(seek(root, "Image_11"))) box->loadTexture("temp/winscorebox.png");
    if (auto* grey = seek(root, "Image_6")) {
        grey->setColor(eng::Color3B(128, 128, 128));
    }

    eng::Node* mark = seek(root, "pro");
    if (frame_.panel) {
        if (eng::Sprite* fill = eng::Sprite::createWithSpriteFrameName("winsprogress.png")) {
            gauge = eng::ProgressTimer::create(fill);
            gauge->setName("gauge");
            if (mark) gauge->setPosition(mark->getPosition());
            gauge->setRotation(-90);
            // The ring starts at the count before this loss, and showCallFun adds the new step.
            gauge->setPercentage(loseBefore * kGaugeStep);
            frame_.panel->addChild(gauge, mark ? mark->getLocalZOrder() : 0);
        }
    }

    // The ring fills a quarter with each level lost in a row; the fourth gives a heart. Say so.
    if (frame_.panel) {
        // Counts this loss too, so one earlier loss is shown as 2. The cap keeps the figure from
        // passing the number that earns a heart.
        const int lost = std::min(loseBefore + 1, kLossesForHeart);
        if (eng::ui::Text* ring = popuptexts::addTitle(frame_.panel, kRingText, frame_.panel->getContentSize().width * 0.5f,
                                                       kRingLabelY, 22)) {
            ring->setName("ringLabel");
            ring->setString(popuptexts::format(kRingText, lost));
            ring->setTextColor(eng::Color4B(90, 42, 16, 255));
            ring->disableEffect();
        }
    }
    // The handlers act only on a release, so the button callbacks pass ENDED explicitly.
    wireButton(seek(root, "restart"), [this] { restartTouchDowm(this, eng::ui::Widget::TouchEventType::ENDED); });
    wireButton(seek(root, "appwall"), [this] { homeTouchDowm(this, eng::ui::Widget::TouchEventType::ENDED); });
    wireButton(seek(root, "video"), [this] { videoTouchDowm(this, eng::ui::Widget::TouchEventType::ENDED); }, false);
    if (LoginScene::isVideoLoaded()) {
        if (auto* video = seek(root, "video")) video->setVisible(true);
    } else {
        twoButtons();
    }
    if (auto* guli = seek(root, "guli")) guli->setVisible(false);
    // Say what happened: the level is lost, with the score it reached.
    if (frame_.panel) {
        const float mid = frame_.panel->getContentSize().width * 0.5f;
        const float top = frame_.panel->getContentSize().height;
        popuptexts::addTitle(frame_.panel, popuptexts::kFailTitle, mid, top - 40);
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        // The score is read from the level under the overlay, and 0 is shown when there is none.
        auto* level = running ? dynamic_cast<GameScene*>(running->getChildByName("GameScene")) : nullptr;
        if (eng::ui::Text* line = popuptexts::addTitle(frame_.panel, popuptexts::kFailScore, mid, 150, 26)) {
            line->setName("score");
            line->setString(popuptexts::format(popuptexts::kFailScore, level ? level->score : 0));
            line->setTextColor(eng::Color4B(90, 42, 16, 255));
            line->disableEffect();
        }
    }
    return true;
}

// Hides the video button and spreads the other two evenly about the panel's middle: on a panel 600
// wide they stand at 204 and 396. The positions are absolute, so calling this again changes
// nothing.
void GameOverLayer::twoButtons() {
    eng::Node* root = frame_.root;
    if (auto* video = seek(root, "video")) video->setVisible(false);
    const float mid = frame_.panel ? frame_.panel->getContentSize().width * 0.5f : 0;
    if (auto* restart = seek(root, "restart")) restart->setPositionX(mid - 96);
    if (auto* home = seek(root, "appwall")) home->setPositionX(mid + 96);
}

// Moves the ring on by one step, from 2 to 3 steps when two levels had been lost before. Without
// animation it stays where init set it.
void GameOverLayer::showCallFun() {
    if (loseBefore > 3 || !animate || !gauge) return;
    gauge->runAction(eng::Sequence::create(
        eng::ProgressFromTo::create(0.8f, loseBefore * kGaugeStep, (loseBefore + 1) * kGaugeStep),
        eng::CallFunc::create([this] { showBarCallFun(); })));
}

// Goes on only when this was the fourth loss in a row; after any other the ring simply stays at
// its new step.
void GameOverLayer::showBarCallFun() {
    if (loseBefore != 3 || !frame_.panel) return;
    eng::Node* love = seek(frame_.root, "love");
    if (eng::Sprite* heart = eng::Sprite::createWithSpriteFrameName("winlove.png")) {
        heart->setName("heart");
        if (love) heart->setPosition(love->getPosition());
        frame_.panel->addChild(heart, love ? love->getLocalZOrder() : 0);
        if (eng::Sprite* plus = eng::Sprite::createWithSpriteFrameName("win+1.png")) {
            plus->setName("plus");
            const eng::Size size = heart->getContentSize();
            plus->setPosition(eng::Vec2(size.width * 0.5f - 3, size.height * 0.5f + 10));
            heart->addChild(plus);
        }
        // The plus sign is a child of the heart, so it fades in with it only if opacity cascades.
        heart->setCascadeOpacityEnabled(true);
        heart->setOpacity(0);
        // The growth and settling take 0.25 + 0.05 s, the same 0.3 s as the fade, so both end
        // together before showLoveCallFun runs.
        heart->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::Sequence::create(eng::ScaleTo::create(0.25f, 1.5f), eng::ScaleTo::create(0.05f, 1.0f)),
                               eng::FadeIn::create(0.3f)),
            eng::CallFuncN::create([this](eng::Node* n) { showLoveCallFun(n); })));
    }
    if (eng::Node* mark = seek(frame_.root, "pro")) mark->runAction(eng::FadeOut::create(0.01f));
    // The ring empties to match the lose count, which init has already set back to 0.
    if (gauge) gauge->runAction(eng::ProgressFromTo::create(0.1f, 50, 0));
}

void GameOverLayer::showLoveCallFun(eng::Node*) {
    eng::Node* guli = seek(frame_.root, "guli");
    if (!guli) return;
    // init hid this node. It is made visible at zero opacity first, so that it fades in instead of
    // appearing at once.
    guli->setVisible(true);
    guli->setOpacity(0);
    guli->runAction(eng::FadeIn::create(0.1f));
}

// Replays the level still in play beneath the overlay. The ticket is taken before the advert is
// asked for, and if it is refused nothing more happens. Target 3 leads to AdvShowCompelete, which
// finds the "GameScene" child and replaces the running scene.
void GameOverLayer::restartTouchDowm(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    auto* level = running ? dynamic_cast<GameScene*>(running->getChildByName("GameScene")) : nullptr;
    if (!level) return;
    const int id = level->levelId;
    if (!takeLevelTicket(id, 0)) return;
    LoginScene::showCountfullAdv(3, id);
}

void GameOverLayer::homeTouchDowm(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    // Target 2 leads to the level select, not the home screen. AdvShowCompelete does not use the
    // id for this target.
    LoginScene::showCountfullAdv(2, 1);
}

void GameOverLayer::videoTouchDowm(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    // The reward arrives later through RewardedVideoComplete, which has no branch for this
    // overlay; it opens the gift boxes unless a continue offer or slot machine is present.
    LoginScene::showVideoAdv();
}

void GameOverLayer::updataVideoStatu() {
    // A video loaded after the overlay opened does not bring back the button it hid; a video
    // that went away hides it.
    if (!LoginScene::isVideoLoaded()) twoButtons();
}

void GameOverLayer::animationClose() { frame_.close(); }

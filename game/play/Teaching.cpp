/*
 * Shows one lesson on top of a running level: a caption plate, and for the first level also a
 * pointing hand, a ring and a skip word. That lesson moves from Aim to Swap to Done: onShot lets
 * the chains roll and starts the swap step, onSwap shows the closing line, and finish takes the
 * node out of the level. The two other kinds show one line and finish on a timer. The step decides
 * whether the chains are held, so finish has to read it before changing it. A flag for each kind
 * in the profile's store keeps a lesson from coming back.
 */
#include "game/play/Teaching.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/chain/Ball.h"
#include "game/chain/GameLine.h"
#include "game/play/Emitter.h"
#include "game/play/GameScene.h"
#include "game/popup/PopupTexts.h"
#include "game/profile/PlayerInfo.h"

namespace {
constexpr int kLoopTag = 7101;
constexpr float kCaptionSize = 34;
const eng::Color4B kInk(43, 26, 46, 255);
const eng::Color4B kCream(255, 248, 224, 255);

eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }
}  // namespace

const char* Teaching::keyOf(Kind kind) {
    switch (kind) {
        case Kind::FirstLevel: return kFirstLevelKey;
        case Kind::TwoShooters: return kTwoShootersKey;
        case Kind::SpecialBall: return kSpecialBallKey;
    }
    // The switch names each of the three kinds, so only a value outside the enum gets here.
    return kFirstLevelKey;
}

// A key that was never written reads as false, so a new profile is due each lesson.
bool Teaching::due(Kind kind) { return !PlayerInfo::getInstance()->getStore().getBoolForKey(keyOf(kind), false); }

Teaching* Teaching::create(GameScene* level, Kind kind) { return eng::createAutoreleased<Teaching>(level, kind); }

bool Teaching::init(GameScene* level, Kind kind) {
    if (!Node::init() || !level) return false;
    setName(kName);
    level_ = level;
    kind_ = kind;
    const eng::Size win = winSize();

    // The caption on a dark plate under the HUD, readable over any realm.
    plate_ = eng::ui::Layout::create();
    plate_->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    plate_->setBackGroundColor(eng::Color3B(28, 18, 34));
    plate_->setBackGroundColorOpacity(190);
    plate_->setAnchorPoint({0.5f, 0.5f});
    // Between the top of the field and its middle, clear of the HUD.
    plate_->setPosition({win.width / 2, win.height - 225});
    addChild(plate_);
    caption_ = eng::ui::Text::create("", "", kCaptionSize);
    caption_->setName("caption");
    caption_->setTextColor(kCream);
    caption_->enableOutline(kInk, popuptexts::outlineFor(kCaptionSize));
    plate_->addChild(caption_);

    if (kind_ == Kind::FirstLevel) {
        skip_ = eng::ui::Text::create(popuptexts::text(kSkipText), "", 26);
        skip_->setName("skip");
        skip_->setTextColor(kCream);
        skip_->enableOutline(kInk, popuptexts::outlineFor(26));
        // The position is the word's middle, so half its width plus 24 keeps its right edge 24
        // inside the window: a word 120 wide in a 640 window sits at 556 and ends at 616.
        skip_->setPosition({win.width - 24 - skip_->getContentSize().width / 2, 40});
        addChild(skip_);
        ring_ = eng::Sprite::createWithSpriteFrameName("teach_ring.png");
        if (ring_) {
            ring_->setOpacity(0);
            addChild(ring_);
        }
        // The fingertip is the hand's point of action.
        if (eng::Sprite* hand = eng::Sprite::createWithSpriteFrameName("teach_hand.png")) {
            // Y runs upward, so 8 below the top edge becomes 1 - 8/112, about 0.93. With this
            // anchor a position given to the hand is where the fingertip lands, and swapPress
            // works back from it to the hand's body.
            hand->setAnchorPoint({38.0f / 96, 1 - 8.0f / 112});
            hand_ = hand;
            addChild(hand_);
        }
        showAim();
    } else {
        say(kind_ == Kind::TwoShooters ? kTwoText : kSpecialText);
        // Marked as soon as the line shows, so a player who leaves within its four seconds does
        // not get it again. The first-level lesson waits for a shot or a skip instead.
        PlayerInfo::getInstance()->getStore().setBoolForKey(keyOf(kind_), true);
        runAction(eng::Sequence::create(eng::DelayTime::create(kLineSeconds), eng::FadeOut::create(0.3f),
                                        eng::CallFunc::create([this] { finish(); })));
    }
    // Hands this node's opacity down to the plate, so the fade that ends a one-line lesson takes
    // it along.
    setCascadeOpacityEnabled(true);
    return true;
}

void Teaching::say(int textId) {
    caption_->setString(popuptexts::text(textId));
    popuptexts::fitWidth(caption_, winSize().width - 120);
    const eng::Size size = caption_->getContentSize();
    // The content size ignores the scale, so the width is multiplied by it after fitting: a text
    // 800 wide at scale 0.65 gives a plate 520 + 48 = 568 wide.
    const eng::Size plate(size.width * caption_->getScaleX() + 48, size.height + 20);
    plate_->setContentSize(plate);
    caption_->setPosition({plate.width / 2, plate.height / 2});
}

eng::Vec2 Teaching::shooterAt() const {
    if (level_->emitters.empty()) return {winSize().width / 2, winSize().height / 2};
    return convertToNodeSpace(level_->emitters.front()->getEmitterWorldPos());
}

// Balls hang under other parents, so their place goes through world space into this node's. With
// no usable ball the hand aims 220 above the shooter.
eng::Vec2 Teaching::chainAt() const {
    // A ball of the first chain, part way along what has rolled in.
    for (GameLine* line : level_->lines) {
        if (line->balls.empty()) continue;
        const Ball* ball = line->balls[line->balls.size() / 2].get();
        if (ball && ball->getParent()) return convertToNodeSpace(ball->getParent()->convertToWorldSpace(ball->getPosition()));
    }
    return shooterAt() + eng::Vec2(0, 220);
}

// Tries spots around the shooter in a fixed order and takes the first where the hand's body covers
// neither ball's middle; if none is free, the first spot serves.
eng::Vec2 Teaching::swapPress() const {
    const eng::Vec2 centre = shooterAt();
    if (level_->emitters.empty() || !hand_) return centre;
    const Emitter* shooter = level_->emitters.front();
    std::vector<eng::Vec2> balls;
    for (const Ball* ball : {shooter->curBall.get(), shooter->nextBall.get()})
        if (ball && ball->getParent())
            balls.push_back(convertToNodeSpace(ball->getParent()->convertToWorldSpace(ball->getPosition())));
    // The hand hangs below its fingertip: it presses the shooter's rim where it hides neither ball
    // the swap trades, so the player sees them change places.
    const eng::Size size = hand_->getContentSize();
    const eng::Vec2 tip(hand_->getAnchorPoint().x * size.width, hand_->getAnchorPoint().y * size.height);
    const eng::Vec2 rims[] = {{36, -36}, {-36, -36}, {44, 0}, {-44, 0}, {36, 36}, {-36, 36}};
    for (const eng::Vec2& rim : rims) {
        const eng::Vec2 press = centre + rim;
        // The body starts at the press point less the fingertip's offset, widened by kBallClear on
        // each side. With a 96 by 112 hand and a ball 30 below the shooter's centre, both lower
        // spots cover the ball, and {44, 0} is taken because its body starts 2 right of the
        // centre.
        const eng::Rect body(press.x - tip.x - kBallClear, press.y - tip.y - kBallClear, size.width + 2 * kBallClear,
                             size.height + 2 * kBallClear);
        if (std::none_of(balls.begin(), balls.end(), [&](const eng::Vec2& b) { return body.containsPoint(b); }))
            return press;
    }
    return centre + rims[0];
}

void Teaching::showAim() {
    step_ = Step::Aim;
    say(kAimText);
    if (!hand_) return;
    hand_->stopAllActions();
    const eng::Vec2 from = shooterAt() + eng::Vec2(60, -70);
    // Read once and reused in each round, which works because the chains stand still during the
    // aim step.
    const eng::Vec2 to = chainAt();
    // Press beside the shooter, drag toward a ball of the chain, let go there; again and again.
    auto* loop = eng::RepeatForever::create(eng::Sequence::create(
        eng::CallFunc::create([this] { say(kAimText); }), eng::Place::create(from), eng::FadeIn::create(0.2f),
        eng::ScaleTo::create(0.15f, 0.88f), eng::MoveTo::create(1.2f, to),
        eng::CallFunc::create([this, to] {
            // The words change as the finger lets go, and the first action of the next round puts
            // the aim words back. One round takes 3 seconds.
            say(kReleaseText);
            if (!ring_) return;
            ring_->setPosition(to);
            ring_->setScale(0.4f);
            ring_->setOpacity(255);
            ring_->runAction(eng::Spawn::create(eng::ScaleTo::create(0.4f, 1.2f), eng::FadeOut::create(0.4f)));
        }),
        eng::ScaleTo::create(0.15f, 1.0f), eng::DelayTime::create(0.9f), eng::FadeOut::create(0.2f),
        eng::DelayTime::create(0.2f)));
    loop->setTag(kLoopTag);
    hand_->runAction(loop);
}

void Teaching::showSwap() {
    step_ = Step::Swap;
    say(kSwapText);
    if (hand_) {
        hand_->stopAllActions();
        const eng::Vec2 at = swapPress();
        // The aim loop may have been stopped in the middle of a fade, so the hand is made fully
        // visible again.
        hand_->setOpacity(255);
        hand_->setPosition(at);
        auto* loop = eng::RepeatForever::create(eng::Sequence::create(
            eng::ScaleTo::create(0.15f, 0.85f),
            eng::CallFunc::create([this, at] {
                if (!ring_) return;
                ring_->setPosition(at);
                ring_->setScale(0.4f);
                ring_->setOpacity(255);
                ring_->runAction(eng::Spawn::create(eng::ScaleTo::create(0.4f, 1.1f), eng::FadeOut::create(0.4f)));
            }),
            eng::ScaleTo::create(0.15f, 1.0f), eng::DelayTime::create(0.8f)));
        loop->setTag(kLoopTag);
        hand_->runAction(loop);
    }
    // The swap step does not wait for ever: the level is the player's now.
    runAction(eng::Sequence::create(eng::DelayTime::create(kSwapSeconds), eng::CallFunc::create([this] { onSwap(); })));
}

void Teaching::onShot() {
    if (kind_ != Kind::FirstLevel || step_ != Step::Aim) return;
    // The lesson counts as seen from the first shot on.
    PlayerInfo::getInstance()->getStore().setBoolForKey(kFirstLevelKey, true);
    level_->resumeroll();
    showSwap();
}

void Teaching::onSwap() {
    // A swap and the step's own timer both end here; the step check lets the first through and
    // ignores the other.
    if (kind_ != Kind::FirstLevel || step_ != Step::Swap) return;
    step_ = Step::Done;
    // Cancels the swap timer if it is still waiting. The hand runs its loop itself, so it is
    // hidden separately.
    stopAllActions();
    if (hand_) hand_->setVisible(false);
    if (skip_) skip_->setVisible(false);
    say(kGoText);
    runAction(eng::Sequence::create(eng::DelayTime::create(1.6f), eng::CallFunc::create([this] { finish(); })));
}

bool Teaching::skipAt(const eng::Vec2& world) {
    if (!skip_ || !skip_->isVisible() || step_ == Step::Done) return false;
    const eng::Vec2 at = skip_->convertToWorldSpaceAR(eng::Vec2());
    const eng::Size size = skip_->getContentSize();
    // The touch area reaches 24 past the word on each side: a word 120 by 30 takes touches up to
    // 84 sideways and 39 up or down from its middle.
    if (std::abs(world.x - at.x) > size.width / 2 + 24 || std::abs(world.y - at.y) > size.height / 2 + 24) return false;
    finish();
    return true;
}

void Teaching::hold(bool held) {
    // Pausing a node leaves its children running, so the whole tree is walked. The lambda calls
    // itself by name, hence a std::function captured by reference.
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        if (held)
            n->pause();
        else
            n->resume();
        for (eng::Node* c : n->getChildren()) walk(c);
    };
    walk(this);
}

void Teaching::finish() {
    // A node already removed has no parent, so a second call does nothing.
    if (!getParent()) return;
    // Read before the step becomes Done, since holdsChains depends on it; read later, it would be
    // false and a skip during Aim would leave the chains standing.
    const bool held = holdsChains();
    step_ = Step::Done;
    PlayerInfo::getInstance()->getStore().setBoolForKey(keyOf(kind_), true);
    if (held) level_->resumeroll();
    // The parent may hold the last reference, and members are still read after the removal.
    eng::RefPtr<eng::Node> keep(this);
    stopAllActions();
    removeFromParent();
    // A ball with an icon that arrived under this lesson gets its line now.
    if (kind_ != Kind::SpecialBall) level_->lessonSpecialBall();
}

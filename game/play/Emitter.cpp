/*
 * Runs the shooter: it keeps a current and a next ball in two slots of a layout, hands the current
 * one out to be fired, and refills from the level's random balls. getBall and swapBall start timed
 * moves whose callbacks, ballMoveCallback and swapCallBack, finish the change of slots. The moving
 * and swapping flags stay set until then, so the operations do not overlap. Slots, balls and guide
 * line all hang under root, so turning root turns them together. While a guide line exists,
 * updataSubLine fits its length to the chain position the level reports along the aim.
 */
#include "game/play/Emitter.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "game/chain/Ball.h"
#include "game/chain/ColourSymbol.h"
#include "game/play/GameScene.h"
#include "game/play/Teaching.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"

namespace {
constexpr const char* kLayout = "Ui/UIEmitter_1.csb";
constexpr float kBallTurn = -90.0f;  // shooter balls lie across the barrel

// May return null when the ball cannot be made, so callers test the result before adding it to a
// slot.
Ball* shooterBall(int colour) {
    Ball* ball = Ball::create(colour, 0, EFFECT_NONE, false);
    if (ball) ball->setRotation(kBallTurn);
    return ball;
}
}  // namespace

Emitter* Emitter::create(const eng::Vec2& position) { return eng::createAutoreleased<Emitter>(position); }

// Fails when the layout does not load or lacks its pivot or either slot, because later code uses
// those slots without testing them. The body and tap area are optional and are tested where they
// are used.
bool Emitter::init(const eng::Vec2& position) {
    if (!Layer::init()) return false;
    moving = curArrived = nextArrived = swapping = canSwap = false;

    root = eng::ui::LayoutReader::createNode(kLayout);
    if (!root) {
        eng::log("Emitter: the shooter layout %s did not load", kLayout);
        return false;
    }
    pivot = root->getChildByName("click");
    body = root->getChildByName("back");
    curSlot = root->getChildByName("cur");
    nextSlot = root->getChildByName("next");
    tapArea = dynamic_cast<eng::ui::Widget*>(root->getChildByName("touch"));
    if (!pivot || !curSlot || !nextSlot) {
        eng::log("Emitter: %s lacks its \"click\", \"cur\" or \"next\" node", kLayout);
        return false;
    }
    root->setPosition(position);
    // The ball that fires is the big one; the next waits smaller behind it.
    nextSlot->setScale(kNextScale);
    if (auto* w = dynamic_cast<eng::ui::Widget*>(pivot)) w->setTouchEnabled(false);
    if (tapArea) {
        tapArea->setTouchEnabled(true);
        tapArea->setSwallowTouches(true);
        // The widget reports every touch phase here; clickLayerTouch picks out the release.
        tapArea->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { clickLayerTouch(sender, static_cast<int>(type)); });
    }

    // Both balls start green, without asking the level for a colour. resetEmitter replaces them
    // with balls drawn from the level.
    curBall = shooterBall(BALL_GREEN);
    nextBall = shooterBall(BALL_GREEN);
    if (curBall) curSlot->addChild(curBall.get());
    if (nextBall) nextSlot->addChild(nextBall.get());
    addChild(root);
    return true;
}

// Looked up afresh on each call and never stored, since the running scene can change. It is null
// when no scene runs or it has no such child, so callers must test it.
GameScene* Emitter::level() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<GameScene*>(scene->getChildByName("GameScene")) : nullptr;
}

// The slot's position is in root's space while a ball's is in its own slot's space, so the point
// goes through world coordinates. This accounts for the slot's scale: with no rotation, a gap of
// 72 units in root is 100 units inside the next slot, which is scaled by 0.72.
eng::Vec2 Emitter::slotTargetIn(const eng::Node* slot, const eng::Node* from) const {
    return from->convertToNodeSpace(root->convertToWorldSpace(slot->getPosition()));
}

// The local reference keeps the ball alive between leaving one parent and joining the other.
// Cleanup is off because this can run from a callback in the ball's own action sequence, which
// must not be torn down midway.
void Emitter::putInSlot(Ball* ball, eng::Node* slot) {
    eng::RefPtr<Ball> keep(ball);
    if (ball->getParent() != slot) {
        ball->removeFromParentAndCleanup(false);
        slot->addChild(ball);
    }
    ball->setPosition(eng::Vec2(0, 0));
    ball->setScale(1.0f);  // the slot gives its size
}

// Gives up the current ball and starts the next one towards its slot. It returns null during a
// swap or when either ball is missing. A second call during the move also gets null, because
// curBall stays empty until ballMoveCallback fills it.
Ball* Emitter::getBall(bool instant) {
    if (swapping || !curBall || !nextBall) return nullptr;
    eng::RefPtr<Ball> shot = curBall;
    curBall = nullptr;
    moving = true;

    eng::Vec2 target = slotTargetIn(curSlot, nextSlot);
    // The instant path finishes within this call, so the next shot is ready when it returns.
    if (instant) {
        nextBall->stopAllActions();
        nextBall->setPosition(target);
        ballMoveCallback();
    } else {
        // The ball is still inside the next slot, whose scale is 0.72. Growing to 1 / 0.72, about
        // 1.39, cancels that and brings it to full size as it arrives.
        nextBall->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::MoveTo::create(kMoveInTime, target), eng::ScaleTo::create(kMoveInTime, 1.0f / kNextScale)),
            eng::CallFunc::create([this] { ballMoveCallback(); })));
    }
    // It is still a child of its slot: the caller moves it out.
    return shot.get();
}

// Promotes the next ball and draws a new one. Without a level there is nowhere to draw from, so
// the promotion is skipped and curBall stays empty.
void Emitter::ballMoveCallback() {
    GameScene* scene = level();
    if (!scene || !nextBall) {
        moving = false;
        return;
    }
    // curBall must take its reference before nextBall is overwritten, and putInSlot must empty the
    // next slot before the new ball enters it.
    curBall = nextBall;
    moving = false;
    putInSlot(curBall.get(), curSlot);
    nextBall = scene->getRandomEmitterBall();
    if (nextBall) nextSlot->addChild(nextBall.get());
}

void Emitter::clickLayerTouch(eng::Ref*, int eventType) {
    if (eventType != static_cast<int>(eng::ui::Widget::TouchEventType::ENDED)) return;
    GameScene* scene = level();
    if (scene && scene->strikeActive) return;
    SoundManager::getInstance()->playEffectSound("Sound/swap.mp3");
    if (curBall && nextBall) swapBall();
}

void Emitter::swapBall() {
    // A tap during a swap is refused: two overlapping swaps would leave the balls between slots.
    if (!curBall || !nextBall || moving || !canSwap || swapping) return;
    // The lesson hears of the swap only after every refusal above has been passed.
    if (GameScene* scene = level())
        if (Teaching* lesson = scene->teaching()) lesson->onSwap();
    swapping = true;
    nextArrived = false;
    curArrived = false;
    Ball* incoming = nextBall.get();
    Ball* outgoing = curBall.get();
    // The two moves differ in length, 0.2 s in and 0.1 s back, so each reports its own arrival and
    // the exchange waits for both.
    incoming->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(kMoveInTime, slotTargetIn(curSlot, nextSlot)),
                           eng::ScaleTo::create(kMoveInTime, 1.0f / kNextScale)),
        eng::CallFunc::create([this, incoming] { swapCallBack(incoming); })));
    outgoing->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(kSwapBackTime, slotTargetIn(nextSlot, curSlot)),
                           eng::ScaleTo::create(kSwapBackTime, kNextScale)),
        eng::CallFunc::create([this, outgoing] { swapCallBack(outgoing); })));
}

// Until the exchange curBall is still the outgoing ball, so comparing pointers tells which one
// arrived. Normally the outgoing ball sets curArrived at 0.1 s and returns; at 0.2 s the incoming
// one finds that flag set and goes on to the exchange.
void Emitter::swapCallBack(Ball* ball) {
    if (ball == curBall.get()) {
        curArrived = true;
        if (!nextArrived) return;
    } else {
        nextArrived = true;
        if (!curArrived) return;
    }
    // The pointers change roles first, so each ball is then put in the slot of its new role, where
    // putInSlot also clears the scale left by the move.
    std::swap(curBall, nextBall);
    if (curBall) putInSlot(curBall.get(), curSlot);
    if (nextBall) putInSlot(nextBall.get(), nextSlot);
    swapping = false;
}

eng::Vec2 Emitter::getEmitterWorldPos() const {
    if (!pivot) return {0, 0};
    return pivot->convertToWorldSpaceAR(eng::Vec2(0, 0));
}

void Emitter::rotationEmitter(float degrees) {
    if (root) root->setRotation(degrees);
}

float Emitter::getEmitterRotation() const { return root ? root->getRotation() : 0.0f; }

void Emitter::prepareShoot() {
    if (body) body->setScale(kPressedScale);
}

void Emitter::endShoot() {
    if (body) body->setScale(kReleasedScale);
}

// Drops the guide line, both balls and any move or swap in progress, then draws the current ball
// before the next. With no level both slots stay empty, and getBall and swapBall refuse.
void Emitter::resetEmitter() {
    if (pivot) pivot->setRotation(0);
    removeSubline();
    if (curBall) curBall->removeFromParent();
    if (nextBall) nextBall->removeFromParent();
    curBall = nullptr;
    nextBall = nullptr;
    moving = swapping = false;
    GameScene* scene = level();
    if (!scene) return;
    curBall = scene->getRandomEmitterBall();
    if (curBall) curSlot->addChild(curBall.get());
    nextBall = scene->getRandomEmitterBall();
    if (nextBall) nextSlot->addChild(nextBall.get());
}

void Emitter::changeCurBall(int colour) {
    if (curBall) curBall->changeType(colour);
}

void Emitter::chagerNextBall(int colour) {
    if (nextBall) nextBall->changeType(colour);
}

// --- the guide line ------------------------------------------------------------------------------

void Emitter::placeMarkAtLineEnd() {
    // The line is anchored at the middle of its left edge, so the middle of its right edge is the
    // far end. Converting through world space takes in the line's present stretch and rotation.
    const eng::Size& s = aimLine->getContentSize();
    eng::Vec2 end = aimLine->convertToWorldSpace(eng::Vec2(s.width, s.height * 0.5f));
    aimMark->setPosition(root->convertToNodeSpace(end));
}

void Emitter::addSubline() {
    if (aimLine || !root) return;
    aimLine = eng::Sprite::createWithSpriteFrameName("crosshair.png");
    if (!aimLine) return;
    // With the anchor on the left edge, scaling in x lengthens the line away from the shooter and
    // leaves its near end in place.
    aimLine->setAnchorPoint(eng::Vec2(0, 0.5f));
    aimLine->setRotation(-90.0f);
    root->addChild(aimLine);
    if (!aimMark) {
        aimMark = eng::Sprite::createWithSpriteFrameName("shizixing.png");
        if (aimMark) {
            root->addChild(aimMark);
            placeMarkAtLineEnd();
        }
    }
    updateMarkSymbol();
}

void Emitter::updateMarkSymbol() {
    if (!aimMark) return;
    const int type = curBall ? curBall->getType() : 0;
    const bool wanted = ColourSymbol::frameOf(type) && PlayerInfo::getInstance()->getColourSymbols();
    // An existing symbol is kept if it accepts the new type. Otherwise it is removed here and,
    // when still wanted, made again below.
    if (markSymbol && (!wanted || !markSymbol->setType(type))) {
        markSymbol->removeFromParent();
        markSymbol = nullptr;
    }
    if (!wanted || markSymbol) return;
    markSymbol = ColourSymbol::create(type);
    if (!markSymbol) return;
    const eng::Size s = aimMark->getContentSize();
    // Beside the mark, so the cross stays clear where the shot will meet the chain.
    markSymbol->setPosition(eng::Vec2(s.width + 10, s.height + 10));
    aimMark->addChild(markSymbol);
}

void Emitter::removeSubline() {
    if (!aimLine) return;
    aimLine->removeFromParent();
    aimLine = nullptr;
    if (aimMark) aimMark->removeFromParent();
    aimMark = nullptr;
    // The symbol is a child of the mark and goes with it, so only the pointer needs clearing.
    markSymbol = nullptr;
}

void Emitter::resetSubLineLenght() {
    if (!aimLine) return;
    aimLine->setScaleX(1.0f);
    if (aimMark) placeMarkAtLineEnd();
}

// Takes the length from the shooter and the end point in world space. An image 200 wide asked for
// 350 gets a scale of 1.75; a zero width is skipped to avoid dividing by it.
void Emitter::setSublineLenght(float length, const eng::Vec2& point) {
    if (!aimLine) return;
    float width = aimLine->getContentSize().width;
    if (width > 0) aimLine->setScaleX(length / width);
    if (aimMark) aimMark->setPosition(root->convertToNodeSpace(point));
}

// Cuts the guide line where a ball-sized circle around the reported chain position first meets the
// aim. A position of (0, 0) counts as no hit and gives the line its natural length.
void Emitter::updataSubLine() {
    if (!aimLine) return;
    GameScene* scene = level();
    eng::Vec2 p0 = getEmitterWorldPos();
    eng::Vec2 p1 = p0 + direction * kSublineReach;
    eng::Vec2 hit = scene ? scene->getNearPos(p0, p1) : eng::Vec2(0, 0);
    if (hit.x == 0 && hit.y == 0) {
        resetSubLineLenght();
        return;
    }

    // An exactly vertical aim has no slope: there the distance to the line is the distance in x.
    const bool vertical = p1.x == p0.x;
    // The aim as y = kx + b. From (100, 100) along (0.6, 0.8) the far end is (868, 1124), so k is
    // 1024 / 768, about 1.33, and b is 25600 / -768, about -33.3.
    float k = 0, b = 0;
    if (!vertical) {
        k = (p1.y - p0.y) / (p1.x - p0.x);
        b = (p1.y * p0.x - p1.x * p0.y) / (p0.x - p1.x);
    }
    auto between = [](float v, float a, float c) { return (v >= a && v <= c) || (v >= c && v <= a); };

    float best = 1000000.0f;
    bool found = false;
    eng::Vec2 nearest;
    // Half a degree in radians, so 720 steps go once round the circle. At radius 25 neighbouring
    // points lie about 0.22 apart, well inside the 5-unit tolerance below.
    const double step = 3.14159265358979323846 / 360.0;
    for (int i = 0; i < 720; ++i) {
        double a = i * step;
        eng::Vec2 q(static_cast<float>(hit.x + kBallRadius * std::cos(a)),
                    static_cast<float>(hit.y + kBallRadius * std::sin(a)));
        bool onLine = vertical ? std::fabs(q.x - p0.x) <= 5.0f : std::fabs(q.y - (k * q.x + b)) <= 5.0f;
        bool inX = vertical || between(q.x, p0.x, p1.x);
        if (!onLine || !inX || !between(q.y, p0.y, p1.y)) continue;
        // The aim usually crosses the circle twice, and the smaller distance picks the side facing
        // the shooter. Aiming straight up from (300, 100) at a hit on (300, 500), the crossings
        // are near y 475 and 525, and the line becomes 375 long.
        float d = q.distance(p0);
        if (d < best) {
            best = d;
            nearest = q;
            found = true;
        }
    }
    if (!found) {
        resetSubLineLenght();
        return;
    }
    setSublineLenght(best, nearest);
}

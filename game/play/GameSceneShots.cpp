// The level layer's touches and the balls in flight.
#include <cmath>

#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "game/chain/Ball.h"
#include "game/chain/GameLine.h"
#include "game/play/Emitter.h"
#include "game/play/GameScene.h"
#include "game/play/Teaching.h"
#include "game/sound/SoundManager.h"

namespace {
constexpr float kDegrees = 57.29578f;
constexpr float kOffScreen = 100.0f;  // a missed ball is crushed this far outside the window
}  // namespace

// Split 1 compares x with half the window's width and split 2 compares y with half its height. In
// a window 960 wide, split 1 gives 0 at x 480 and 1 at x 481. An empty emitter list also gives 0,
// so a caller must rule that out before indexing.
int GameScene::getEmitterIndex(const eng::Vec2& location) const {
    if (emitters.size() < 2) return 0;
    eng::Size win = eng::Director::getInstance()->getWinSize();
    if (emitterSplit == 1) return location.x > win.width * 0.5f ? 1 : 0;
    if (emitterSplit == 2) return location.y > win.height * 0.5f ? 1 : 0;
    return 0;
}

// The tag is the id of the touch that last began on the emitter, so null means that finger aims
// nothing, as after its shot resets the tag to -1.
Emitter* GameScene::getEmitterById(int id) const {
    for (Emitter* e : emitters)
        if (e->getTag() == id) return e;
    return nullptr;
}

void GameScene::aimEmitter(Emitter* shooter, const eng::Vec2& location) {
    eng::Vec2 d = (location - shooter->getEmitterWorldPos()).normalized();
    // With x passed first, the angle is measured from the y axis: direction (0, 1) gives 0 degrees
    // and (1, 0) gives 90.
    shooter->rotationEmitter(std::atan2(d.x, d.y) * kDegrees);
    shooter->setEmitterDirection(d);
    shooter->updataSubLine();
}

void GameScene::onTouchsBegan(const std::vector<eng::Touch*>& touches) {
    if (strikeActive || playState != PlayState::Rolling || emitters.empty()) return;
    // A touch on the lesson's skip word ends the lesson and aims nothing.
    if (Teaching* lesson = teaching(); lesson && !touches.empty() && lesson->skipAt(touches.front()->getLocation()))
        return;
    for (eng::Touch* touch : touches) {
        Emitter* shooter = emitters[getEmitterIndex(touch->getLocation())];
        shooter->setTag(touch->getId());
        aimEmitter(shooter, touch->getLocation());
        shooter->prepareShoot();
    }
}

void GameScene::onTouchsMoved(const std::vector<eng::Touch*>& touches) {
    if (strikeActive || playState != PlayState::Rolling) return;
    for (eng::Touch* touch : touches)
        if (Emitter* shooter = getEmitterById(touch->getId())) aimEmitter(shooter, touch->getLocation());
}

void GameScene::onTouchsEnded(const std::vector<eng::Touch*>& touches) {
    if (strikeActive || playState != PlayState::Rolling) return;
    for (eng::Touch* touch : touches) {
        Emitter* shooter = getEmitterById(touch->getId());
        if (!shooter || !canShoot()) continue;
        aimEmitter(shooter, touch->getLocation());
        shooter->endShoot();
        SoundManager::getInstance()->playEffectSound("Sound/sheji.mp3");
        shootBall(touch->getLocation(), shooter);
        shooter->setTag(-1);
    }
}

Ball* GameScene::getEmitterBall(Emitter* shooter) { return shooter ? shooter->getBall(false) : nullptr; }

void GameScene::shootBall(const eng::Vec2& target, Emitter* shooter) {
    // This reference keeps the ball alive while it has no parent, between leaving the emitter and
    // joining the play field.
    eng::RefPtr<Ball> ball = getEmitterBall(shooter);
    if (!ball) return;
    // Taken before the removal, while there is still a parent to convert from; the same world
    // point then places the ball in the play field without a jump.
    eng::Vec2 world = ball->getParent()->convertToWorldSpace(ball->getPosition());
    eng::Vec2 dir = target - world;
    // The direction keeps its full length here; the flight normalizes it, so a distant target does
    // not make a faster ball.
    shotBalls.push_back(Shoot_ball{ball, dir.x, dir.y});

    ball->removeFromParentAndCleanup(false);
    ball->setPosition(playField->convertToNodeSpace(world));
    playField->addChild(ball.get());
    ball->setRotation(-(std::atan2(dir.y, dir.x) * kDegrees));
    startJob("updataShootBall", 0, &GameScene::updataShootBall);
    if (Teaching* lesson = teaching()) lesson->onShot();
}

// Each tick tests a ball where it stands, first against the window and then against the lines, and
// moves it only if nothing took it. The index advances only past a ball that stays, since an erase
// slides the next record into its slot.
void GameScene::updataShootBall(float dt) {
    if (shotBalls.empty()) {
        stopJob("updataShootBall");
        return;
    }
    eng::Size win = eng::Director::getInstance()->getWinSize();
    // clearShootBall raises this count, so a difference after a line's call means the list was
    // emptied underneath this loop and must not be touched again.
    const unsigned epoch = flightEpoch_;
    std::size_t i = 0;
    while (i < shotBalls.size()) {
        // The record is copied: a chain may end the level, and with it the list, while it looks.
        Shoot_ball shot = shotBalls[i];
        Ball* ball = shot.ball.get();
        eng::Node* parent = ball->getParent();
        if (!parent) {
            shotBalls.erase(shotBalls.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        eng::Vec2 world = parent->convertToWorldSpace(ball->getPosition());
        if (world.x < -kOffScreen || world.x > win.width + kOffScreen || world.y < -kOffScreen ||
            world.y > win.height + kOffScreen) {
            ball->crush(false, true, nullptr);
            shotBalls.erase(shotBalls.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        bool taken = false;
        for (GameLine* line : lines) {
            if (line->updataShootBall(shot)) {
                taken = true;
                break;
            }
            if (epoch != flightEpoch_) return;
        }
        // Repeated after the loop because a line that takes the ball leaves by the break, past the
        // inner check.
        if (epoch != flightEpoch_) return;
        if (taken) {
            shotBalls.erase(shotBalls.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        eng::Vec2 u = eng::Vec2(shot.dirX, shot.dirY).normalized();
        // At a speed of 1200 and a dt of 0.02 the ball advances 24 units.
        eng::Vec2 next = world + u * (dt * shotSpeed);
        if (eng::Node* now = ball->getParent()) ball->setPosition(now->convertToNodeSpace(next));
        ++i;
    }
}

void GameScene::clearShootBall() {
    stopJob("updataShootBall");
    std::vector<Shoot_ball> flying;
    // The list is emptied and the count raised before any ball is crushed, so code reached from a
    // crush finds no shots in flight.
    flying.swap(shotBalls);
    ++flightEpoch_;
    for (Shoot_ball& shot : flying)
        if (shot.ball && shot.ball->getParent()) shot.ball->crush(false, false, nullptr);
}

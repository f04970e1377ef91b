// Keyboard play on a desktop: the keys reach the shooters through the same calls as a finger.
#include <cmath>

#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/chain/Ball.h"
#include "game/play/Emitter.h"
#include "game/play/GameScene.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"

namespace {
// Degrees in one radian. keyAim divides by it, so kKeyTurnSpeed works in degrees per second.
constexpr float kDegrees = 57.29578f;
constexpr const char* kAimJob = "keyAim";

bool is(int code, eng::KeyCode key) { return code == static_cast<int>(key); }
// The result serves callers both as a test and as a factor: 0 means no turning key, -1 and 1 give
// the side. The letters are accepted as the engine's key code and as the plain character.
int turnOf(int code) {
    if (is(code, eng::KeyCode::Left) || is(code, eng::KeyCode::A) || code == 'A') return -1;
    if (is(code, eng::KeyCode::Right) || is(code, eng::KeyCode::D) || code == 'D') return 1;
    return 0;
}
}  // namespace

// Null when there are no shooters, so callers must check. Without a Tab pick the shooter nearest
// the pointer is taken, or the first one when there is no pointer. The pick is a plain index, so
// its range is tested before use.
Emitter* GameScene::keyShooter() const {
    if (emitters.empty()) return nullptr;
    eng::Director* d = eng::Director::getInstance();
    // Tab's pick holds until the mouse moves.
    if (keyPicked >= 0 && keyPicked < static_cast<int>(emitters.size()) &&
        (!d->hasPointer() || d->getPointerLocation() == keyPickedAt))
        return emitters[static_cast<std::size_t>(keyPicked)];
    if (!d->hasPointer()) return emitters.front();
    Emitter* nearest = emitters.front();
    float best = 1e30f;
    for (Emitter* e : emitters) {
        const float dist = e->getEmitterWorldPos().distance(d->getPointerLocation());
        if (dist < best) best = dist, nearest = e;
    }
    return nearest;
}

bool GameScene::onPlayKeyPressed(int code) {
    if (!PlayerInfo::getInstance()->getKeyboardPlay()) return false;
    if (const int turn = turnOf(code)) {
        // The last key pressed wins while both sides are held. The job is scheduled once and reads
        // keyTurn on each tick, so a change of side needs no new job.
        keyTurn = turn;
        if (!isScheduled(kAimJob)) schedule([this](float dt) { keyAim(dt); }, kAimJob);
        return true;
    }
    if (is(code, eng::KeyCode::Space)) {
        if (strikeActive || playState != PlayState::Rolling) return true;
        if (Emitter* shooter = keyShooter()) shooter->prepareShoot();
        return true;
    }
    // These keys act on release; the press is only reported as handled.
    return is(code, eng::KeyCode::Tab) || is(code, eng::KeyCode::S) || is(code, eng::KeyCode::P);
}

bool GameScene::onPlayKeyReleased(int code) {
    if (!PlayerInfo::getInstance()->getKeyboardPlay()) return false;
    if (const int turn = turnOf(code)) {
        // Only the key that set the turn may stop it: with Left held and then Right pressed,
        // letting go of Left leaves keyTurn at 1.
        if (keyTurn == turn) keyTurn = 0;
        return true;
    }
    if (is(code, eng::KeyCode::Tab)) {
        if (emitters.size() > 1) {
            int index = 0;
            for (std::size_t i = 0; i < emitters.size(); ++i)
                if (emitters[i] == keyShooter()) index = static_cast<int>(i);
            // The next shooter in the list, wrapping round: with two shooters, index 1 gives (1 +
            // 1) % 2 = 0. keyPicked must not change before the loop above is done, because
            // keyShooter reads it.
            keyPicked = (index + 1) % static_cast<int>(emitters.size());
            eng::Director* d = eng::Director::getInstance();
            keyPickedAt = d->getPointerLocation();
        }
        return true;
    }
    if (is(code, eng::KeyCode::Space)) {
        // As a finger lifting from the play field, aimed where the shooter points.
        if (strikeActive || playState != PlayState::Rolling) return true;
        Emitter* shooter = keyShooter();
        if (!shooter) return true;
        // Called before the canShoot test, so the prepareShoot of the key press gets its endShoot
        // even when no ball leaves.
        shooter->endShoot();
        if (!canShoot()) return true;
        // aimEmitter and shootBall want a point, as a finger would give, so one is laid kKeyReach
        // along the present direction.
        const eng::Vec2 target = shooter->getEmitterWorldPos() + shooter->getEmitterDirection() * kKeyReach;
        aimEmitter(shooter, target);
        SoundManager::getInstance()->playEffectSound("Sound/sheji.mp3");
        shootBall(target, shooter);
        return true;
    }
    if (is(code, eng::KeyCode::S)) {
        // As a tap on the shooter.
        if (Emitter* shooter = keyShooter()) shooter->clickLayerTouch(shooter, static_cast<int>(eng::ui::Widget::TouchEventType::ENDED));
        return true;
    }
    if (is(code, eng::KeyCode::P)) {
        pauseTouchDowm(pauseButton, eng::ui::Widget::TouchEventType::ENDED);
        return true;
    }
    return false;
}

void GameScene::keyAim(float dt) {
    if (keyTurn == 0) {
        unschedule(kAimJob);
        return;
    }
    // The job stays scheduled here, so a key still held goes on turning once play rolls again.
    if (strikeActive || playState != PlayState::Rolling) return;
    Emitter* shooter = keyShooter();
    if (!shooter) return;
    const eng::Vec2 d = shooter->getEmitterDirection();
    // Clockwise from straight up, as the shooter's own angle runs.
    const float angle = std::atan2(d.x, d.y) + keyTurn * kKeyTurnSpeed * dt / kDegrees;
    // Sine goes to x and cosine to y because the angle starts at straight up: 0 gives (0, 1), and
    // 90 degrees gives (1, 0), to the right.
    const eng::Vec2 target = shooter->getEmitterWorldPos() + eng::Vec2(std::sin(angle), std::cos(angle)) * kKeyReach;
    aimEmitter(shooter, target);
}

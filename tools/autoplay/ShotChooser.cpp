#include "tools/autoplay/ShotChooser.h"

#include <cmath>

#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/chain/Ball.h"
#include "game/chain/GameLine.h"
#include "game/play/Emitter.h"
#include "game/play/GameScene.h"

namespace {
constexpr int kFirstHittableStep = 13;  // the chains ignore shots at balls nearer their start
constexpr float kNeighbourGap = GameLine::kSpacing + 2.0f;
constexpr float kReach = 1600.0f;
constexpr float kFlightPerFrame = GameScene::kShotSpeed / 60.0f;

eng::Vec2 worldOf(const Ball* b) { return b->getParent()->convertToWorldSpace(b->getPosition()); }

bool sameColour(int a, int b) { return a == b || a == BALL_RAINBOW || b == BALL_RAINBOW; }
}  // namespace

void ShotChooser::observe(const GameScene* level) {
    last_.swap(seen_);
    seen_.clear();
    for (const GameLine* line : level->lines)
        for (const auto& b : line->balls)
            if (b->getParent()) seen_[b.get()] = worldOf(b.get());
}

eng::Vec2 ShotChooser::lead(const Ball* ball, const eng::Vec2& now, const eng::Vec2& from) const {
    auto it = last_.find(ball);
    if (it == last_.end()) return now;
    const eng::Vec2 v = now - it->second;
    if (v.length() > 20.0f) return now;  // a jump (rollback, insert), not a roll
    // Half a frame more than the flight: the shot leaves on the frame after the touch.
    const float frames = now.distance(from) / kFlightPerFrame + 1.5f;
    return now + v * frames;
}

float ShotChooser::worth(const GameScene* level, int line, int index, int colour) {
    const auto& balls = level->lines[static_cast<std::size_t>(line)]->balls;
    const int type = balls[static_cast<std::size_t>(index)]->getType();
    if (!sameColour(type, colour)) return 0;
    // The run the hit ball stands in, counted by the colour the shot brings.
    const int c = colour == BALL_RAINBOW ? type : colour;
    int run = 1;
    for (int i = index; i > 0; --i) {
        const Ball* a = balls[static_cast<std::size_t>(i - 1)].get();
        const Ball* b = balls[static_cast<std::size_t>(i)].get();
        if (!sameColour(a->getType(), c) || std::abs(a->step - b->step) > kNeighbourGap) break;
        ++run;
    }
    for (std::size_t i = static_cast<std::size_t>(index); i + 1 < balls.size(); ++i) {
        const Ball* a = balls[i].get();
        const Ball* b = balls[i + 1].get();
        if (!sameColour(b->getType(), c) || std::abs(a->step - b->step) > kNeighbourGap) break;
        ++run;
    }
    // Nearer the end is more urgent; a burst there buys the most time.
    const GameLine* l = level->lines[static_cast<std::size_t>(line)];
    const float progress = l->stepCount() > 0 ? float(balls[static_cast<std::size_t>(index)]->step) / float(l->stepCount()) : 0;
    const float base = run >= 2 ? 100.0f + 10.0f * float(run) : 10.0f;
    return base + 20.0f * progress;
}

bool ShotChooser::touchable(const GameScene* level, const Emitter* shooter, int shooterIndex,
                            const eng::Vec2& p) const {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (p.x < 2 || p.y < 2 || p.x > win.width - 2 || p.y > win.height - 2) return false;
    if (level->getEmitterIndex(p) != shooterIndex) return false;
    if (level->pauseButton && level->pauseButton->hitTest(p)) return false;
    for (const Emitter* e : level->emitters)
        if ((e->tapArea && e->tapArea->hitTest(p)) || e->getEmitterWorldPos().distance(p) < 70.0f) return false;
    return true;
}

// Only the direction of a touch counts: where the target itself cannot be touched (the other
// shooter's half of the screen, a button), a point nearer or beyond it on the same line serves.
bool ShotChooser::touchOnRay(const GameScene* level, const Emitter* shooter, int shooterIndex, const eng::Vec2& from,
                             const eng::Vec2& aim, eng::Vec2& touch) const {
    const float length = aim.distance(from);
    if (length < 1.0f) return false;
    const eng::Vec2 dir = (aim - from) * (1.0f / length);
    for (float reach : {length, length * 1.25f, length * 0.75f, length * 1.6f, length * 0.5f, 260.0f, 180.0f, 120.0f}) {
        const eng::Vec2 p = from + dir * reach;
        if (touchable(level, shooter, shooterIndex, p)) {
            touch = p;
            return true;
        }
    }
    return false;
}

ShotChooser::Aim ShotChooser::bestFor(const GameScene* level, const Emitter* shooter, int shooterIndex,
                                      int colour) const {
    Aim best;
    const eng::Vec2 from = shooter->getEmitterWorldPos();
    for (std::size_t li = 0; li < level->lines.size(); ++li) {
        const GameLine* line = level->lines[li];
        for (std::size_t i = 0; i < line->balls.size(); ++i) {
            const Ball* b = line->balls[i].get();
            if (b->step < kFirstHittableStep || b->crushing || !b->getParent() || line->isHidden(b)) continue;
            const float value = worth(level, int(li), int(i), colour);
            if (value <= best.value) continue;
            const eng::Vec2 now = worldOf(b);
            if (now.distance(from) < 60.0f) continue;
            // The ball must be the first thing the flight meets, now and where it will be.
            const eng::Vec2 hit = level->getNearPos(from, from + (now - from).normalized() * kReach);
            if (hit.distance(now) > 1.0f) continue;
            const eng::Vec2 aim = lead(b, now, from);
            eng::Vec2 touch;
            if (!touchOnRay(level, shooter, shooterIndex, from, aim, touch)) continue;
            best = Aim{true, touch, value, int(li)};
        }
    }
    return best;
}

// A direction in which the shot meets no chain ball: a ball that fits nowhere is thrown away.
ShotChooser::Aim ShotChooser::emptyDirection(const GameScene* level, const Emitter* shooter, int shooterIndex) const {
    const eng::Vec2 from = shooter->getEmitterWorldPos();
    for (int k = 0; k < 36; ++k) {
        // Straight up first, then fanning out to both sides.
        const float deg = (k % 2 ? 1.0f : -1.0f) * float((k + 1) / 2) * 10.0f;
        const float rad = deg * 3.14159265f / 180.0f;
        const eng::Vec2 dir(std::sin(rad), std::cos(rad));
        const eng::Vec2 hit = level->getNearPos(from, from + dir * kReach);
        if (hit.x != 0 || hit.y != 0) continue;
        for (float reach : {250.0f, 150.0f, 100.0f}) {
            const eng::Vec2 p = from + dir * reach;
            if (touchable(level, shooter, shooterIndex, p)) return Aim{true, p, 1.0f};
        }
    }
    return Aim{};
}

ShotChooser::Aim ShotChooser::anyDirection(const GameScene* level, const Emitter* shooter, int shooterIndex) const {
    const eng::Vec2 from = shooter->getEmitterWorldPos();
    for (int k = 0; k < 72; ++k) {
        const float rad = float(k) * 5.0f * 3.14159265f / 180.0f;
        const eng::Vec2 p = from + eng::Vec2(std::sin(rad), std::cos(rad)) * 200.0f;
        if (touchable(level, shooter, shooterIndex, p)) return Aim{true, p, 0.5f};
    }
    return Aim{};
}

ShotPlan ShotChooser::choose(const GameScene* level, const Emitter* shooter, int shooterIndex) const {
    ShotPlan plan;
    if (!shooter->curBall || !shooter->nextBall || shooter->moving || shooter->swapping) return plan;
    const Aim cur = bestFor(level, shooter, shooterIndex, shooter->curBall->getType());
    const Aim next = bestFor(level, shooter, shooterIndex, shooter->nextBall->getType());
    // Swap only when the next ball makes a run the current one cannot.
    if (shooter->canSwap && shooter->tapArea && next.ok && next.value >= 100.0f && next.value > cur.value + 30.0f) {
        plan.kind = ShotPlan::Kind::Swap;
        plan.touch = shooter->tapArea->getParent()->convertToWorldSpace(shooter->tapArea->getPosition());
        plan.value = next.value;
        return plan;
    }
    // A ball that makes not even a pair is thrown where no chain is; failing that, anywhere it can go.
    // (Throwing away balls that would only make a pair loses more levels than it saves: measured.)
    Aim a = cur.ok ? cur : emptyDirection(level, shooter, shooterIndex);
    if (!a.ok) a = anyDirection(level, shooter, shooterIndex);
    if (!a.ok) return plan;
    plan.kind = ShotPlan::Kind::Fire;
    plan.touch = a.touch;
    plan.value = a.value;
    return plan;
}

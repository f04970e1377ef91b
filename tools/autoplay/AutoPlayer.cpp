#include "tools/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/base/Random.h"
#include "engine/testing/Stepper.h"
#include "game/chain/Ball.h"
#include "game/chain/GameLine.h"
#include "game/play/Emitter.h"
#include "game/play/GameScene.h"
#include "tools/autoplay/ShotChooser.h"

namespace {
constexpr int kTouchIdBase = 40;  // one finger per shooter, clear of ids a person's script would use
constexpr float kPi = 3.14159265f;

bool finished(PlayState s) {
    return s == PlayState::Won || s == PlayState::FailEnd || s == PlayState::Failing || s == PlayState::ContinueOffer;
}

// A ball the player fired that has not yet joined its chain or left the screen.
bool stillUnderway(const GameScene* level, const Ball* shot) {
    for (const Shoot_ball& s : level->shotBalls)
        if (s.ball.get() == shot) return true;
    for (const GameLine* line : level->lines)
        for (const auto& c : line->collisions)
            if (c.shot.get() == shot) return true;
    return false;
}

// One pair of hands: the shooters it plays and when it may act again.
struct Person {
    std::vector<std::size_t> shooters;
    long freeAt = 0;        // its last touch has been delivered and seen
    long nextShotAt = 0;    // the bound of its firing rate
    long actAt = -1;        // it has seen a shooter ready and touches at this frame
    long shotAsked = -1;    // its last shot has left the shooter from this frame on
    eng::RefPtr<Ball> lastShot;
};

eng::Vec2 turned(const eng::Vec2& p, const eng::Vec2& about, float degrees) {
    const float r = degrees * kPi / 180.0f;
    const eng::Vec2 d = p - about;
    return about + eng::Vec2(d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r));
}
}  // namespace

const char* playStateName(PlayState s) {
    switch (s) {
        case PlayState::Created: return "created";
        case PlayState::Preparing: return "preparing";
        case PlayState::Prepared: return "prepared";
        case PlayState::Rolling: return "rolling";
        case PlayState::Failing: return "failing";
        case PlayState::FailEnd: return "lost";
        case PlayState::Won: return "won";
        case PlayState::ContinueOffer: return "continue offered";
    }
    return "?";
}

AutoplayResult AutoPlayer::play(GameScene* level, long frameLimit) {
    AutoplayResult result;
    ShotChooser chooser;
    std::mt19937 dice(model_.seed);
    const std::size_t shooters = level->emitters.size();
    std::vector<Person> persons(model_.twoPersons ? shooters : 1);
    for (std::size_t i = 0; i < shooters; ++i) persons[model_.twoPersons ? i : 0].shooters.push_back(i);
    const long minGap = model_.shotsPerSecond > 0 ? std::lround(60.0 / model_.shotsPerSecond) : 0;
    auto reactionFrames = [&] {
        if (model_.reactionSeconds <= 0 && model_.reactionJitter <= 0) return 0L;
        const float s = std::max(0.0f, model_.reactionSeconds + model_.reactionJitter * eng::randomNormal(dice));
        return std::lround(s * 60.0f);
    };

    // The player's own shots still on their way (the game fires steel balls of its own).
    struct Fired {
        eng::RefPtr<Ball> ball;
        long from;  // the frame it has surely left the shooter
        bool joined = false;
    };
    std::vector<Fired> fired;
    std::vector<bool> wasMoving(shooters, false), wasSwapping(shooters, false);
    const long first = stepper_.frame();
    long ran = 0, lastShotFrame = -1;
    while (!finished(level->playState) && ran < frameLimit) {
        chooser.observe(level);
        const long now = stepper_.frame();
        if (level->playState == PlayState::Rolling && !level->strikeActive && !level->paused) {
            for (Person& p : persons) {
                if (now < p.freeAt) continue;
                if (model_.oneShotAtATime) {
                        if (now < p.shotAsked || (p.lastShot && stillUnderway(level, p.lastShot.get()))) continue;
                }
                // The best move among its shooters; one pair of hands makes one move at a time.
                ShotPlan plan;
                std::size_t at = 0;
                for (std::size_t i : p.shooters) {
                    const ShotPlan c = chooser.choose(level, level->emitters[i], int(i));
                    if (c.kind == ShotPlan::Kind::Wait) continue;
                    if (c.kind == ShotPlan::Kind::Fire && now < p.nextShotAt) continue;
                    if (plan.kind == ShotPlan::Kind::Wait || c.value > plan.value) {
                        plan = c;
                        at = i;
                    }
                }
                if (plan.kind == ShotPlan::Kind::Wait) {
                    p.actAt = -1;  // nothing to do: the next ready shooter is seen afresh
                    continue;
                }
                // Seeing a shooter ready takes a moment; the choice is made again when the finger moves.
                if (p.actAt < 0) p.actAt = now + reactionFrames();
                if (now < p.actAt) continue;
                p.actAt = -1;
                Emitter* e = level->emitters[at];
                eng::Vec2 touch = plan.touch;
                if (plan.kind == ShotPlan::Kind::Fire && model_.aimErrorDegrees > 0) {
                    const eng::Vec2 from = e->getEmitterWorldPos();
                    const float off = model_.aimErrorDegrees * eng::randomNormal(dice);
                    // A finger that strays into the other shooter's half or onto a button comes nearer.
                    for (float reach : {1.0f, 0.7f, 0.45f}) {
                        const eng::Vec2 t = turned(from + (plan.touch - from) * reach, from, off);
                        if (chooser.canTouch(level, int(at), t)) {
                            touch = t;
                            break;
                        }
                    }
                }
                const int id = kTouchIdBase + int(at);
                stepper_.touchDownAt(int(now) + 1, id, touch);
                stepper_.touchUpAt(int(now) + 2, id, touch);
                if (touchLog_) {
                    touchLog_({now + 1, ScriptedTouch::Kind::Down, id, touch});
                    touchLog_({now + 2, ScriptedTouch::Kind::Up, id, touch});
                }
                p.freeAt = now + 3;
                if (plan.kind == ShotPlan::Kind::Fire) {
                    p.shotAsked = now + 3;
                    p.lastShot = e->curBall;
                    if (p.lastShot) fired.push_back({p.lastShot, p.shotAsked});
                    p.nextShotAt = now + std::max(3L, minGap);
                }
            }
        }
        stepper_.step(1);
        ++ran;
        for (Fired& f : fired)
            for (const GameLine* line : level->lines)
                for (const auto& c : line->collisions)
                    if (c.shot.get() == f.ball.get()) f.joined = true;
        fired.erase(std::remove_if(fired.begin(), fired.end(),
                                   [&](const Fired& f) {
                                       const bool gone = stepper_.frame() >= f.from && !stillUnderway(level, f.ball.get());
                                       if (gone && !f.joined) ++result.flewOff;
                                       return gone;
                                   }),
                    fired.end());
        result.mostUnderway = std::max(result.mostUnderway, static_cast<int>(fired.size()));
        // Counted from what the shooters did, not from what was asked of them.
        for (std::size_t i = 0; i < shooters; ++i) {
            const Emitter* e = level->emitters[i];
            if (e->moving && !wasMoving[i]) {
                ++result.shots;
                const long at = stepper_.frame();
                if (lastShotFrame >= 0 && (result.shortestShotGap == 0 || at - lastShotFrame < result.shortestShotGap))
                    result.shortestShotGap = at - lastShotFrame;
                lastShotFrame = at;
            }
            if (e->swapping && !wasSwapping[i]) ++result.swaps;
            wasMoving[i] = e->moving;
            wasSwapping[i] = e->swapping;
        }
    }
    result.frames = stepper_.frame() - first;
    result.end = level->playState;
    result.won = level->playState == PlayState::Won;
    result.score = level->score;
    if (!result.won)
        result.why = finished(level->playState) ? playStateName(level->playState) : "frame limit reached";
    return result;
}

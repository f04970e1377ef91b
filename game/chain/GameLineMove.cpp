// How a chain moves: the group moves, dealing, the fast roll-in, the steady push, the refill, the
// recoil and the run-out. Every move counts whole steps and carries the fraction to the next frame.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/time/Actions.h"
#include "game/chain/ChainMedia.h"
#include "game/chain/GameLine.h"
#include "game/chain/GameSceneLink.h"
#include "game/chain/MapData.h"

namespace {
// Moves the chain along its path by whole steps, from the first fast roll-in to the run-out after
// a failure. Group moves shift one ball with its touching neighbours; the frame jobs work out a
// distance and apply it to the back ball, so the push travels forward through contact. The roll-in
// job deals balls until its count is reached and then hands over to the steady push, and the
// refill job switches back when the chain grows short. A recoil stops both and restarts the
// roll-in, which continues or hands over according to its count. The state value decides which of
// these jobs may go on.
int takeWhole(float& fraction) {
    // Rounding down leaves a remainder from 0 up to 1: 12.6 gives 12 steps and keeps 0.6 for the
    // next frame.
    const int k = static_cast<int>(std::floor(fraction));
    fraction -= static_cast<float>(k);
    return k;
}
}  // namespace

// Moves a ball and the balls touching it in front. A ball across a wider gap stays put until the
// group reaches it.
void GameLine::pushBallMove(Ball* ball, int delta) {
    if (delta == 0 || balls.empty()) return;
    const int i = indexOf(ball);
    if (i < 0) return;
    const int n = stepCount();

    int first = i;  // frontmost ball of the group
    while (first > 0) {
        Ball* c = balls[static_cast<std::size_t>(first)].get();
        Ball* p = balls[static_cast<std::size_t>(first - 1)].get();
        // With a delta of 40 and a gap of 35, the limit is 40 and the front ball joins; with a
        // delta of 10 the limit is 25 and it stays.
        const int gap = std::abs(c->step - p->step);
        // A ball the move would pass through comes along, so a long move never swaps two balls.
        if (gap > std::max(kSpacing, delta)) break;
        // Balls squeezed closer than 25 are spread out from the back, each placed before it
        // becomes the reference for the next.
        if (gap < kSpacing) placeBall(p, c->step + kSpacing);
        --first;
    }
    for (int j = first; j <= i; ++j) {
        Ball* b = balls[static_cast<std::size_t>(j)].get();
        placeBall(b, b->step + delta);
        // Balls shrink as they reach the end.
        const float scale = b->step < n - 12 ? 1.0f : 0.9f;
        if (b->getScale() != scale) b->setScale(scale);
    }

    if (inserting) return;
    if (state == 4) {
        // Runs from the back of the group to the front, so that erasing index j leaves the lower
        // indices still to be visited unchanged. The chain may be empty afterwards, so callers
        // test it again.
        for (int j = i; j >= first; --j) {
            Ball* b = balls[static_cast<std::size_t>(j)].get();
            if (b->step < n) continue;
            eng::RefPtr<Ball> gone(b);
            balls.erase(balls.begin() + j);
            gone->runAction(eng::Sequence::create(eng::FadeOut::create(0.01f), eng::RemoveSelf::create()));
        }
    } else if (balls.front()->step > n + kSpacing) {
        if (GameSceneLink* link = findGameScene()) {
            if (link->isCanResurrect()) {
                link->_pause();
                link->notifyResurrection();
            } else {
                link->notifyFailState();
            }
        }
    }
}

// The mirror of pushBallMove: takes a negative delta and carries the touching balls behind. Balls
// that end up before step 0 stay in the chain until the job started below collects them.
void GameLine::pullBallMove(Ball* ball, int delta) {
    if (delta == 0 || balls.empty()) return;
    const int i = indexOf(ball);
    if (i < 0) return;
    const int count = static_cast<int>(balls.size());
    int last = i;  // rearmost ball of the group
    while (last + 1 < count) {
        Ball* c = balls[static_cast<std::size_t>(last)].get();
        Ball* q = balls[static_cast<std::size_t>(last + 1)].get();
        const int gap = std::abs(c->step - q->step);
        if (gap > std::max(kSpacing, -delta)) break;
        if (gap < kSpacing) placeBall(q, c->step - kSpacing);
        ++last;
    }
    for (int j = i; j <= last; ++j) {
        Ball* b = balls[static_cast<std::size_t>(j)].get();
        placeBall(b, b->step + delta);
    }
    if (balls.back()->step < 0) startJob("returnBehindStart", &GameLine::returnBehindStart);
}

void GameLine::returnBehindStart(float) {
    // Only a rolling chain deals; a failing or cleared one has no use for them.
    if ((state != 2 && state != 3) || balls.empty() || balls.back()->step >= 0) {
        stopJob("returnBehindStart");
        return;
    }
    // A shot sliding in holds its neighbours; wait until it has joined.
    if (inserting || !collisions.empty()) return;
    std::size_t first = balls.size();
    while (first > 0 && balls[first - 1]->step < 0) --first;
    std::vector<eng::RefPtr<Ball>> back(balls.begin() + static_cast<std::ptrdiff_t>(first), balls.end());
    balls.erase(balls.begin() + static_cast<std::ptrdiff_t>(first), balls.end());
    for (auto& b : back) {
        // Entries in the other jobs must go too, or they would keep working on a ball that is no
        // longer in the chain.
        removeAttractBall(b.get());
        std::erase_if(rollbacks, [&b](const Rollback_ball& r) { return r.ball == b; });
        b->removeFromParent();
    }
    // They come back before those returned earlier, which stood behind them.
    returned.insert(returned.begin(), back.begin(), back.end());
    stopJob("returnBehindStart");
}

// Shifts every ball by the same amount, leaving the gaps as they are and making no check at the
// end of the path.
void GameLine::moveBall(int delta) {
    const int n = stepCount();
    for (auto& b : balls) {
        placeBall(b.get(), b->step + delta);
        const float scale = b->step < n - 12 ? 1.0f : 0.9f;
        if (b->getScale() != scale) b->setScale(scale);
    }
}

// Puts a ball at the back of the chain, off at (-100, -100); the caller must place it on step 0.
// Returns null without a game scene.
Ball* GameLine::addBall() {
    GameSceneLink* link = findGameScene();
    if (!link) return nullptr;
    if (!returned.empty()) {
        // Dealt once already: the count, the progress bar and the special supply have it.
        eng::RefPtr<Ball> again = returned.front();
        returned.erase(returned.begin());
        addChild(again.get(), 500);
        again->setSpecialRoll(true);
        balls.push_back(again);
        again->setPosition(-100, -100);
        return again.get();
    }
    link->addEffectBall();
    Ball* b = getRandomBall();
    if (!b) return nullptr;
    addChild(b, 500);
    b->setSpecialRoll(true);
    balls.emplace_back(b);
    b->setPosition(-100, -100);
    dealt += 1;
    link->addBallNum(1);
    return b;
}

void GameLine::rollInBall(float) {
    // Only a rolling chain hands over to the push; a failing or cleared chain just stops rolling in.
    if (state != 2 && state != 3) {
        stopJob("rollInBall");
        return;
    }
    if (rolledIn < rollInCount && hasBallsToDeal()) {
        rollInSpeed = kRollInTop - static_cast<float>(rolledIn) * rollInDecrement;
        // A fixed 0.02 per call, whatever the frame time: 700 gives 14 steps.
        rollFraction += rollInSpeed * 0.02f;
        const int k = takeWhole(rollFraction);
        if (!balls.empty()) {
            pushBallMove(backBall(), k);
            // Deals once the back ball has reached step 22. The gap may then be under 25, which
            // the next push widens.
            if (!balls.empty() && backBall()->step <= 21) return;
        }
        if (Ball* b = addBall()) {
            placeBall(b, 0);
            rolledIn += 1;
        }
        return;
    }
    stopJob("rollInBall");
    startJob("pushInBall", &GameLine::pushInBall);
    startJob("scheduleBallNum", &GameLine::scheduleBallNum);
    state = 3;
    if (GameSceneLink* link = findGameScene()) link->notifyRollingState();
}

void GameLine::pushInBall(float dt) {
    float v = speed;
    const int r = stepCount() - headStep;
    // headStep comes from updataFirstBallStep. The chain slows over its last 250 steps: a speed of
    // 40 becomes 30, then 20 from 200 steps left, and a flat 15 from 150 left.
    if (r <= 250) {
        if (r > 200)
            v *= 0.75f;
        else if (r > 150)
            v *= 0.5f;
        else
            v = 15;
    }
    pushFraction += v * dt;
    const int k = takeWhole(pushFraction);
    if (!balls.empty()) {
        pushBallMove(backBall(), k);
        // Waits until the back ball is at step 25, one full spacing, before dealing the next.
        if (!hasBallsToDeal() || balls.empty() || backBall()->step <= 24) return;
    } else if (!hasBallsToDeal()) {
        return;
    }
    if (Ball* b = addBall()) placeBall(b, 0);
}

void GameLine::scheduleBallNum(float) {
    if (static_cast<int>(balls.size()) < rollInCount / 2 && hasBallsToDeal() && !rollPaused &&
        state == 3) {
        // With a rollInCount of 30, the refill starts below 15 balls and counts from 10. Every
        // call while the chain is still that short sets the count back to 10, so the climb to 30
        // begins only once 15 balls are there.
        rolledIn = rollInCount / 3;
        stopJob("pushInBall");
        if (!isScheduled("rollInBall")) {
            rollInSpeed = kRollInTop;
            startJob("rollInBall", &GameLine::rollInBall);
        }
    }
}

void GameLine::updataFirstBallStep(float) {
    if (!balls.empty()) headStep = balls.front()->step;
}

void GameLine::addBallToRollback(Ball* ball, int kind) {
    const int target = kind == 1 ? 50 : 25;
    // A ball already recoiling starts its distance over instead of getting a second entry, which
    // would pull it twice a frame.
    for (auto& r : rollbacks) {
        if (r.ball.get() == ball) {
            r.progress = 0;
            r.target = target;
            return;
        }
    }
    Rollback_ball r;
    r.ball = ball;
    r.target = target;
    rollbacks.push_back(r);
}

void GameLine::hitRollback(float) {
    // The chain stands still while it recoils.
    stopJob("pushInBall");
    stopJob("rollInBall");
    for (std::size_t i = 0; i < rollbacks.size();) {
        Rollback_ball& r = rollbacks[i];
        // Pulls 4 steps a call and the rest at the end: a target of 25 takes six pulls of 4 and
        // one of 1. An entry whose ball has burst pulls nothing but still runs out its count.
        if (r.progress < r.target - 4) {
            r.fraction += 4;
            const int k = takeWhole(r.fraction);
            r.progress += k;
            pullBallMove(r.ball.get(), -k);
            ++i;
        } else {
            if (r.progress < r.target) pullBallMove(r.ball.get(), -(r.target - r.progress));
            rollbacks.erase(rollbacks.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (rollbacks.empty()) {
        stopJob("hitRollback");
        // Also right when the push was running: with its count already reached, the roll-in hands
        // straight back to it.
        if (!rollPaused) startJob("rollInBall", &GameLine::rollInBall);
    }
}

void GameLine::fail() {
    collisions.clear();
    attracts.clear();
    stopJob("rollInBall");
    stopJob("pushInBall");
    stopJob("extrusionBall");
    // From here pushBallMove takes balls off at the end of the path, and a roll-in started by a
    // late recoil stops itself.
    state = 4;
    failSpeed = speed;
    startJob("rollBallToEnd", &GameLine::rollBallToEnd);
    chainmedia::playEffect("Sound/over.mp3");
}

void GameLine::rollBallToEnd(float) {
    if (balls.empty()) {
        state = 7;
        stopJob("rollBallToEnd");
        if (GameSceneLink* link = findGameScene()) link->notifyFailEndState();
        return;
    }
    float s = failSpeed;
    float advance;
    if (s > 500) {
        s = 500;
        advance = 10;
    } else {
        advance = s * 0.02f;
    }
    failSpeed = s;
    rollFraction += advance;
    int k = 0;
    // Speed rises by 10 on each call that gains a whole step. From 40 with no fraction, the first
    // call gives 0.8 and no move; the second reaches 1.6, moves 1 step and raises the speed to 50.
    if (rollFraction >= 1) {
        failSpeed = s + 10;
        k = takeWhole(rollFraction);
    }
    pushBallMove(backBall(), k);
}

// Stops only the forward movement; closing gaps and recoils go on. The flag keeps a finished
// recoil and the refill from starting the chain again.
void GameLine::pauseroll() {
    stopJob("rollInBall");
    stopJob("pushInBall");
    rollPaused = true;
}

void GameLine::resumeroll() {
    startJob("rollInBall", &GameLine::rollInBall);
    rollPaused = false;
}

// The balls' effect icons stop pulsing behind the pause overlay, as the chain stops: each step of
// their fade would redraw the whole level.
// The whole chain stands still, its balls included: an icon ball's 15 s, a shot gliding into its
// slot and a ball bursting would otherwise run on under the pause overlay.
void GameLine::_pause() { setHeld(true); }
void GameLine::_resume() { setHeld(false); }

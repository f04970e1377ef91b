#include "tools/autoplay/AutoPlayer.h"

#include <algorithm>
#include <vector>

#include "engine/testing/Stepper.h"
#include "game/chain/GameLine.h"
#include "game/play/Emitter.h"
#include "game/play/GameScene.h"
#include "tools/autoplay/ShotChooser.h"

namespace {
constexpr int kTouchIdBase = 40;  // one finger per shooter, clear of ids a person's script would use

bool finished(PlayState s) {
    return s == PlayState::Won || s == PlayState::FailEnd || s == PlayState::Failing || s == PlayState::ContinueOffer;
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

int shotsUnderway(const GameScene* level) {
    int n = static_cast<int>(level->shotBalls.size());
    for (const GameLine* line : level->lines)
        if (line->inserting) ++n;
    return n;
}

AutoplayResult AutoPlayer::play(GameScene* level, long frameLimit) {
    AutoplayResult result;
    ShotChooser chooser;
    // The frame a shooter's finger is free again (its last touch has been delivered and seen).
    std::vector<long> busyUntil(level->emitters.size(), 0);
    std::vector<bool> wasMoving(level->emitters.size(), false), wasSwapping(level->emitters.size(), false);
    // The frame the last shot asked for has surely left its shooter (it is in flight from then on).
    long shotAsked = -1;
    const long first = stepper_.frame();
    long ran = 0;
    while (!finished(level->playState) && ran < frameLimit) {
        chooser.observe(level);
        if (level->playState == PlayState::Rolling && !level->strikeActive && !level->paused) {
            for (std::size_t i = 0; i < level->emitters.size(); ++i) {
                if (stepper_.frame() < busyUntil[i]) continue;
                const bool mayFire = !model_.oneShotAtATime || (stepper_.frame() >= shotAsked && shotsUnderway(level) == 0);
                const ShotPlan plan = chooser.choose(level, level->emitters[i], int(i));
                if (plan.kind == ShotPlan::Kind::Fire && !mayFire) continue;
                if (plan.kind == ShotPlan::Kind::Wait) continue;
                const int id = kTouchIdBase + int(i);
                const int now = stepper_.frame();
                stepper_.touchDownAt(now + 1, id, plan.touch);
                stepper_.touchUpAt(now + 2, id, plan.touch);
                busyUntil[i] = now + 3;
                if (plan.kind == ShotPlan::Kind::Fire) shotAsked = now + 3;
            }
        }
        stepper_.step(1);
        ++ran;
        result.mostUnderway = std::max(result.mostUnderway, shotsUnderway(level));
        // Counted from what the shooters did, not from what was asked of them.
        for (std::size_t i = 0; i < level->emitters.size(); ++i) {
            const Emitter* e = level->emitters[i];
            if (e->moving && !wasMoving[i]) ++result.shots;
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

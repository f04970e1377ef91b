// The start of a chain's life (the entry trail) and its win: the bonus and the sweep to the end.
#include <algorithm>

#include "engine/scene/LabelAtlas.h"
#include "engine/time/Actions.h"
#include "game/chain/ChainMedia.h"
#include "game/chain/GameLine.h"
#include "game/chain/GameSceneLink.h"
#include "game/chain/MapData.h"
#include "game/chain/RandomEngine.h"

// Puts a chain back to its beginning and starts the trail; scheduleStartEffect then launches the
// roll-in.
void GameLine::start() {
    inserting = false;
    rollPaused = false;
    rolledIn = dealt = headStep = runLength = runCount = effectStep = 0;
    rollFraction = pushFraction = failSpeed = 0;
    rollInSpeed = kRollInTop;
    // Taken off rollInCount times, this brings kRollInTop down to speed: a top of 10, a speed of 1
    // and 30 balls would give 0.3.
    rollInDecrement = (kRollInTop - speed) / static_cast<float>(rollInCount);
    // Balls left from before burst with their pop-ups.
    std::vector<eng::RefPtr<Ball>> old;
    // Swapping first leaves the chain empty while the old balls burst, and old keeps them alive
    // until the loop is done.
    old.swap(balls);
    for (auto& b : old) b->crush(true, true);
    attracts.clear();
    collisions.clear();
    returned.clear();
    state = 1;
    startJob("scheduleStartEffect", &GameLine::scheduleStartEffect);
}

void GameLine::scheduleStartEffect(float) {
    const int n = stepCount();
    if (effectStep < n) {
        if (eng::Node* star = chainmedia::frameSprite("star.png")) {
            star->setScale(0.5f);
            const int lap = isInOverlap(effectStep - 1);
            addChild(star, lap ? lap : 500);
            star->setPosition(mapData->getPos(effectStep));
            star->setOpacity(0);
            star->runAction(eng::Sequence::create(eng::FadeIn::create(0.3f), eng::DelayTime::create(0.1f),
                                                   eng::FadeOut::create(0.15f), eng::RemoveSelf::create()));
        }
        effectStep += 12;
    } else {
        stopJob("scheduleStartEffect");
    }
    // The roll-in begins before the trail is finished, once it passes a fifth of the path: with
    // 1000 steps that is at step 204, on the 17th call. State 2 keeps later calls from starting it
    // again.
    if (effectStep > n / 5 && state <= 1) {
        state = 2;
        addBall();  // waits off the path until the first roll-in push
        rolledIn = 1;
        stopJob("pushInBall");
        startJob("rollInBall", &GameLine::rollInBall);
        startJob("updataFirstBallStep", &GameLine::updataFirstBallStep);
        if (GameSceneLink* link = findGameScene()) link->notifyPrepareEndState();
    }
}

// Only marks the chain as cleared; win() does nothing until this has set state 5.
void GameLine::waitwin() {
    state = 5;
    notifyMainsceneWaitWin();
}

void GameLine::notifyMainsceneWaitWin() {
    if (GameSceneLink* link = findGameScene()) link->notifyWinWaitState();
}

void GameLine::win() {
    if (state != 5) return;
    // Worked out before the sweep, which moves headStep. Whole spacings count: 1000 steps with the
    // head at 390 leave 610, which is 24 spacings of 25 and 240 points; a head beyond the end
    // gives 0.
    const int bonus = std::max(stepCount() - headStep, 0) / kSpacing * 10;
    if (GameSceneLink* link = findGameScene()) link->addScore(bonus);
    collisions.clear();
    attracts.clear();
    stopJob("rollInBall");
    stopJob("pushInBall");
    stopJob("extrusionBall");
    stopJob("updataFirstBallStep");
    state = 6;
    sweepPoints = 0;
    if (!isScheduled("scheduleWinEffect"))
        schedule([this](float dt) { scheduleWinEffect(dt); }, 0.02f, "scheduleWinEffect");
    chainmedia::playEffect("Sound/win.mp3");
}

// Uses headStep as the sweep's position, one spacing per call. The total it shows is for display
// only, since win() has already added the bonus.
void GameLine::scheduleWinEffect(float) {
    const int n = stepCount();
    if (headStep < n) {
        auto channel = [] { return static_cast<float>(orbela::randomInt(0, 255)) / 255.0f; };
        const eng::Color4F from(channel(), channel(), channel(), 1.0f);
        const eng::Color4F to(channel(), channel(), channel(), 1.0f);
        const int lap = isInOverlap(headStep);
        const eng::Vec2 at = mapData->getPos(headStep);
        if (eng::Node* fire = chainmedia::particles("particles/fire.plist", from, to)) {
            addChild(fire, lap ? lap - 2 : 11);
            fire->setPosition(at);
        }
        // One running total rides with the sweep instead of a "+10" for every 25 steps.
        sweepPoints += 10;
        showSweepTotal(at);
        headStep += kSpacing;
    }
    // Tested again after the move, so the last flame and the end fall in the same call. A head
    // already at the end gets here without any flame or total, hence the null test.
    if (headStep >= n) {
        stopJob("scheduleWinEffect");
        if (eng::Node* total = getChildByName("sweep_total"))
            total->runAction(eng::Sequence::create(eng::DelayTime::create(0.4f), eng::FadeOut::create(0.3f),
                                                   eng::RemoveSelf::create()));
        notifyMainsceneWin();
    }
}

void GameLine::showSweepTotal(const eng::Vec2& at) {
    // "/" draws the plus in the gain figures.
    const std::string text = "/" + std::to_string(sweepPoints);
    eng::Node* total = getChildByName("sweep_total");
    if (auto* shown = dynamic_cast<eng::LabelAtlas*>(total)) {
        shown->setString(text);
    } else {
        total = chainmedia::digitText(text, "temp/exp_number.png", 25, 41, '/');
        if (!total) return;
        total->setName("sweep_total");
        addChild(total, 100000);
    }
    total->setPosition(at + eng::Vec2(0, 36));
}

void GameLine::notifyMainsceneWin() {
    // State 8 is set on the first call, so a repeated one does not tell the level layer again.
    if (state == 8) return;
    state = 8;
    if (GameSceneLink* link = findGameScene()) link->notifyWinEndState();
}

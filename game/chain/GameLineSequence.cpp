// The start of a chain's life (the entry trail) and its win: the bonus and the sweep to the end.
#include <algorithm>

#include "engine/time/Actions.h"
#include "game/chain/ChainMedia.h"
#include "game/chain/GameLine.h"
#include "game/chain/GameSceneLink.h"
#include "game/chain/MapData.h"
#include "game/chain/RandomEngine.h"

void GameLine::start() {
    inserting = false;
    rollPaused = false;
    rolledIn = dealt = headStep = runLength = runCount = effectStep = 0;
    rollFraction = pushFraction = failSpeed = 0;
    rollInSpeed = kRollInTop;
    rollInDecrement = (kRollInTop - speed) / static_cast<float>(rollInCount);
    // Balls left from before burst with their pop-ups.
    std::vector<eng::RefPtr<Ball>> old;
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

void GameLine::waitwin() {
    state = 5;
    notifyMainsceneWaitWin();
}

void GameLine::notifyMainsceneWaitWin() {
    if (GameSceneLink* link = findGameScene()) link->notifyWinWaitState();
}

void GameLine::win() {
    if (state != 5) return;
    const int bonus = std::max(stepCount() - headStep, 0) / kSpacing * 10;
    if (GameSceneLink* link = findGameScene()) link->addScore(bonus);
    collisions.clear();
    attracts.clear();
    stopJob("rollInBall");
    stopJob("pushInBall");
    stopJob("extrusionBall");
    stopJob("updataFirstBallStep");
    state = 6;
    if (!isScheduled("scheduleWinEffect"))
        schedule([this](float dt) { scheduleWinEffect(dt); }, 0.02f, "scheduleWinEffect");
    chainmedia::playEffect("Sound/win.mp3");
}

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
        if (eng::Node* plus = chainmedia::pictureSprite("temp/add10.png")) {
            addChild(plus, lap ? lap - 1 : 10);
            plus->setPosition(at);
            plus->setOpacity(0);
            plus->runAction(eng::Sequence::create(eng::FadeIn::create(0.1f),
                                                   eng::MoveBy::create(0.5f, eng::Vec2(0, 20)),
                                                   eng::FadeOut::create(0.1f), eng::RemoveSelf::create()));
        }
        headStep += kSpacing;
    }
    if (headStep >= n) {
        stopJob("scheduleWinEffect");
        notifyMainsceneWin();
    }
}

void GameLine::notifyMainsceneWin() {
    if (state == 8) return;
    state = 8;
    if (GameSceneLink* link = findGameScene()) link->notifyWinEndState();
}

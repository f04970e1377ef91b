#pragma once
// What a chain asks of the level layer. The level layer is found as the running scene's child named
// "GameScene" and implements this; a chain never owns it and skips every call when it is absent.
#include "engine/base/Geometry.h"

namespace eng {
class Node;
}
class Ball;

class GameSceneLink {
public:
    virtual ~GameSceneLink() = default;

    // Dealing.
    virtual void addEffectBall() = 0;
    virtual void addBallNum(int n) = 0;

    // Milestones.
    virtual void notifyPrepareEndState() = 0;
    virtual void notifyRollingState() = 0;
    virtual bool isCanResurrect() = 0;
    virtual void _pause() = 0;
    virtual void notifyResurrection() = 0;
    virtual void notifyFailState() = 0;
    virtual void notifyFailEndState() = 0;
    virtual void notifyWinWaitState() = 0;
    virtual void notifyWinEndState() = 0;

    // Scoring and effects.
    virtual void addScore(int points) = 0;
    virtual void addCombo(const eng::Vec2& worldPosition) = 0;
    virtual void changeEmitterBallType() = 0;
    virtual void addSpecailShootBall(int effect) = 0;
    virtual void pauseroll() = 0;
    virtual void strikeEffect() = 0;
    virtual void subLineEffect() = 0;
    virtual void burst(Ball* bomb) = 0;

    // Where score pop-ups go; may be null.
    virtual eng::Node* getPlayField() = 0;
};

// The running scene's child "GameScene" as a level layer, or null.
GameSceneLink* findGameScene();

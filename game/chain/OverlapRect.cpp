#include "game/chain/OverlapRect.h"

#include <algorithm>

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/chain/OverlapCover.h"

OverlapRect* OverlapRect::create(const std::string& pictureFile) {
    auto* lap = new OverlapRect();
    if (lap->initWithFile(pictureFile)) {
        lap->autorelease();
        return lap;
    }
    delete lap;
    return nullptr;
}

bool OverlapRect::initWithFile(const std::string& pictureFile) {
    // On the play sheet's level shelf when there is room: the balls over the cover stay in the
    // sheet's run.
    eng::Director::getInstance()->getSpriteFrameCache()->addLevelPicture(pictureFile);
    if (!Sprite::initWithFile(pictureFile)) return false;
    setLocalZOrder(5);
    return true;
}

bool OverlapRect::isStepInLap(int step) const {
    return std::find(coveredSteps.begin(), coveredSteps.end(), step) != coveredSteps.end();
}

bool OverlapRect::hides(const eng::Vec2& ballPosition) const {
    return isBallCoveredByOverlap(getPosition(), getContentSize(), getRotation(), ballPosition);
}

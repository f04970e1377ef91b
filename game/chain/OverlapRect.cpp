#include "game/chain/OverlapRect.h"

#include <algorithm>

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

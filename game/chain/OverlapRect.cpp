#include "game/chain/OverlapRect.h"

#include <algorithm>

#include "game/chain/ChainMedia.h"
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
    if (!Node::init()) return false;
    eng::Node* picture = chainmedia::pictureSprite(pictureFile);
    if (!picture) return false;
    // The overlap is its picture: same size, centred on the overlap's position.
    setContentSize(picture->getContentSize());
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    picture->setAnchorPoint(eng::Vec2(0, 0));
    picture->setPosition(0, 0);
    addChild(picture);
    setLocalZOrder(5);
    return true;
}

bool OverlapRect::isStepInLap(int step) const {
    return std::find(coveredSteps.begin(), coveredSteps.end(), step) != coveredSteps.end();
}

bool OverlapRect::hides(const eng::Vec2& ballPosition) const {
    return isBallCoveredByOverlap(getPosition(), getContentSize(), getRotation(), ballPosition);
}

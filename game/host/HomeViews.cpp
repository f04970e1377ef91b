/*
 * Looks in the bottom scene, not the running one, so a covered home screen is still found.
 */
#include "game/host/HomeViews.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

LivesClock* findLivesClock() {
    eng::Scene* root = eng::Director::getInstance()->getSceneAt(0);
    return root ? dynamic_cast<LivesClock*>(root->getChildByName("LoginScene")) : nullptr;
}

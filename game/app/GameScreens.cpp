#include "game/app/GameScreens.h"

#include "engine/base/Log.h"
#include "game/play/GameScene.h"

eng::Scene* GameScreens::createHomeScene() {
    eng::log("GameScreens: the home screen is not in the game yet; staying where we are");
    return nullptr;
}

eng::Scene* GameScreens::createLevelSelectScene() {
    eng::log("GameScreens: the level select is not in the game yet; staying where we are");
    return nullptr;
}

eng::Scene* GameScreens::createLevelScene(int levelId) { return GameScene::createScene(levelId); }

eng::Node* GameScreens::createGiftDialog() {
    eng::log("GameScreens: the gift boxes are not in the game yet");
    return nullptr;
}

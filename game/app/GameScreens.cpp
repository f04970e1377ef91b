#include "game/app/GameScreens.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/host/LoginScene.h"
#include "game/home/AchCompleteDialog.h"
#include "game/home/GiftDialog.h"
#include "game/home/SlotDialog.h"
#include "game/play/GameScene.h"
#include "game/sound/SoundManager.h"
#include "game/screens/MainScene.h"

eng::Scene* GameScreens::createHomeScene() { return LoginScene::createScene(); }

eng::Scene* GameScreens::createLevelSelectScene() { return MainScene::createScene(); }

eng::Scene* GameScreens::createLevelScene(int levelId) {
    eng::Scene* scene = GameScene::createScene(levelId);
    // A level reached through the screens teaches a new player.
    if (auto* level = scene ? dynamic_cast<GameScene*>(scene->getChildByName("GameScene")) : nullptr)
        level->lessonsOn = true;
    return scene;
}

void GameScreens::prepareLevel(int levelId) { GameScene::prepareLevel(levelId); }

eng::Node* GameScreens::createGiftDialog() { return GiftDialog::create(); }

eng::Node* GameScreens::createSlotDialog(int prize, int levelId, int score, int exp, int gold) {
    return SlotDialog::create(prize, levelId, score, exp, gold);
}

bool GameScreens::returnToLevelSelect() {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* running = director->getRunningScene();
    if (!running || !running->getChildByName("GameScene")) return false;
    const std::size_t depth = director->getSceneStackSize();
    for (std::size_t i = depth; i-- > 0;) {
        eng::Scene* scene = director->getSceneAt(i);
        if (!scene || !scene->getChildByName("MainScene")) continue;
        for (std::size_t n = depth - 1; n > i; --n) director->popScene();
        // It faded out when it opened the level; it comes back as it was.
        scene->stopAllActions();
        scene->setOpacity(255);
        SoundManager::getInstance()->playBackgroundSound("Sound/mainscene.mp3", true);
        return true;
    }
    // No level select beneath (a level opened directly, or none in the game): the home screen at
    // the root, and a new level select over it when one can be made.
    eng::Scene* root = director->getSceneAt(0);
    if (root && root->getChildByName("LoginScene")) {
        director->popToRootScene();
    } else if (eng::Scene* home = createHomeScene()) {
        director->replaceScene(home);
    } else {
        return false;
    }
    if (eng::Scene* select = createLevelSelectScene()) director->pushScene(select);
    SoundManager::getInstance()->playBackgroundSound("Sound/mainscene.mp3", true);
    return true;
}

eng::Node* GameScreens::createAchCompleteDialog(int id) { return AchCompleteDialog::create(id); }

#include "desktop/LevelLauncher.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/anim/AnimationDataManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/play/GameScene.h"
#include "game/play/LevelTicket.h"
#include "game/popup/SaveNotice.h"
#include "game/profile/PlayerInfo.h"

void loadLevelMedia() {
    eng::Director* d = eng::Director::getInstance();
    // The existence test comes first, so a missing sheet is not handed to the cache; both failures
    // print the same message.
    if (!d->getFileUtils()->isFileExist("Ui/game.plist") || !d->getSpriteFrameCache()->addSpriteFramesWithFile("Ui/game.plist"))
        std::printf("ORBELA: the sprite sheet Ui/game.plist did not load; pictures from it will be missing\n");
    const char* animations[] = {
        "FrameAnimation/baozha/baozha.ExportJson",       "FrameAnimation/roll/roll.csb",
        "FrameAnimation/shandian2/shandian2.ExportJson", "FrameAnimation/specialeffect/specialeffect.ExportJson",
    };
    for (const char* file : animations)
        if (!d->getAnimationDataManager()->addAnimationFile(file))
            std::printf("ORBELA: the animation %s did not load\n", file);
}

eng::Scene* openLevelScene(int levelId, bool payEntry) {
    loadLevelMedia();
    // The home screen starts the profile (ball colours, records); a level opened directly does it here.
    PlayerInfo::getInstance()->init();
    // What the level select charges: a level not passed costs a life (a first win gives it back).
    if (payEntry && !takeLevelTicket(levelId, 0)) {
        std::printf("ORBELA: level %d costs a life and there is none left (the level select would open the shop)\n",
                    levelId);
        return nullptr;
    }
    eng::Scene* scene = GameScene::createScene(levelId);
    if (!scene) std::printf("ORBELA: level %d could not be opened\n", levelId);
    savenotice::watch();
    return scene;
}

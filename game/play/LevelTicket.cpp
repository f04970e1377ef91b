/*
 * Decides whether a level may start: a free one passes at no cost, another takes one life, and
 * without a life the shop is added to the running scene, if any.
 */
#include "game/play/LevelTicket.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/profile/PlayerInfo.h"
#include "game/screens/BuyDialog.h"

bool takeLevelTicket(int levelId, int shopFrom) {
    PlayerInfo* player = PlayerInfo::getInstance();
    if (player->isMapFree(levelId)) return true;
    if (player->hasLove(1)) {
        player->useLove(1);
        return true;
    }
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (running) {
        if (BuyDialog* shop = BuyDialog::create(shopFrom)) running->addChild(shop);
    }
    return false;
}

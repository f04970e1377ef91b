// The home screen's lives refill: one life per 720 s of accumulated time, counted across restarts
// through two keys of the profile's store, and the countdown to the next life.
#include <algorithm>
#include <cstdio>

#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/swCsvLanguage.h"
#include "game/data/swCsvMgr.h"
#include "game/host/LoginScene.h"
#include "game/profile/PlayerInfo.h"

namespace {

LivesTimerView* levelSelect() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    return running ? dynamic_cast<LivesTimerView*>(running->getChildByName("MainScene")) : nullptr;
}

std::string fullLivesText() {
    return swCsvMgr::getInstance()->GetCsvLanguage()->getByID(LoginScene::kFullLivesText);
}

}  // namespace

std::string LoginScene::loveTimeText(int secondsLeft) {
    // A long absence can leave more than one life owed: the text never runs below zero while
    // the ticks hand them out one by one.
    const int r = std::clamp(secondsLeft, 0, kLoveSeconds);
    char text[16];
    std::snprintf(text, sizeof text, " %02d:%02d", r / 60, r % 60);
    return text;
}

void LoginScene::initLove() {
    PlayerInfo* player = PlayerInfo::getInstance();
    eng::KeyValueStore& store = player->getStore();
    const int now = static_cast<int>(player->getNow());
    refreshTime_ = store.getIntegerForKey(kAccumulatorKey, 0);
    if (!player->needAutoCollectLove()) {
        showLoveTime(fullLivesText());
        store.setIntegerForKey(kLastTickKey, 0);
        return;
    }
    int last = store.getIntegerForKey(kLastTickKey, 0);
    if (last == 0) last = now;
    store.setIntegerForKey(kLastTickKey, 0);
    const int away = now - last;
    if (away <= 0) return;
    player->addLove(away / kLoveSeconds);
    if (player->needAutoCollectLove())
        refreshTime_ += away % kLoveSeconds;
    else
        refreshTime_ = 0;
    updataLove();
}

void LoginScene::scheduleUpdataTime(float dt) {
    PlayerInfo* player = PlayerInfo::getInstance();
    eng::KeyValueStore& store = player->getStore();
    LivesTimerView* select = levelSelect();
    if (!player->needAutoCollectLove()) {
        store.setIntegerForKey(kAccumulatorKey, 0);
        store.setIntegerForKey(kLastTickKey, 0);
        refreshTime_ = 0;
        showLoveTime(fullLivesText());
        return;
    }
    const int t = static_cast<int>(dt + 1e-4f);  // whole seconds; a second of frames may sum a hair short
    const int now = static_cast<int>(player->getNow());
    const int last = store.getIntegerForKey(kLastTickKey, 0);
    int elapsed = t;
    if (last != 0 && now > last + t) elapsed = now - (last + t);
    store.setIntegerForKey(kLastTickKey, now);

    refreshTime_ += elapsed;
    if (refreshTime_ > kLoveSeconds) {
        player->addLove(1);
        updataLove();
        if (select) select->updataLove();
        refreshTime_ -= kLoveSeconds;
        store.setIntegerForKey(kAccumulatorKey, refreshTime_);
    }
    const std::string text = loveTimeText(kLoveSeconds - refreshTime_);
    showLoveTime(text);
    if (select) select->updataLoveTimes(text);
    store.setIntegerForKey(kAccumulatorKey, refreshTime_);
}

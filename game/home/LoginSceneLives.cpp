// The home screen's lives refill: one life per 720 s of accumulated time, counted across restarts
// through two keys of the profile's store, and the countdown to the next life.
#include <algorithm>
#include <cstdint>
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

namespace {

// The tick the refill last counted to: 0 when none, or when the stored one is no time of this world.
int64_t lastTick(PlayerInfo* player) { return player->readTime(LoginScene::kLastTickKey); }

// Seconds counted towards the next life: 0 to two lives' worth (a long absence leaves one owed);
// anything else is taken as 0.
int storedAccumulator(PlayerInfo* player) {
    const int64_t stored = player->getStore().getInteger64ForKey(LoginScene::kAccumulatorKey, 0);
    if (stored >= 0 && stored <= 2 * LoginScene::kLoveSeconds) return static_cast<int>(stored);
    player->readInRange(LoginScene::kAccumulatorKey, 0, 0, 0);  // its one log line
    return 0;
}

}  // namespace

void LoginScene::initLove() {
    PlayerInfo* player = PlayerInfo::getInstance();
    eng::KeyValueStore& store = player->getStore();
    const int64_t now = player->getNow();
    refreshTime_ = storedAccumulator(player);
    const int64_t stored = lastTick(player);
    if (stored != 0 && now < stored) {
        // A clock behind the last tick: nothing is owed, and the tick stays until the clock
        // passes it again (a clock set back and forward again pays no time it never waited).
        if (!player->needAutoCollectLove()) showLoveTime(fullLivesText());
        return;
    }
    if (!player->needAutoCollectLove()) {
        showLoveTime(fullLivesText());
        store.setInteger64ForKey(kLastTickKey, 0);
        return;
    }
    const int64_t last = stored == 0 ? now : stored;
    store.setInteger64ForKey(kLastTickKey, 0);
    const int64_t away = now - last;
    if (away <= 0) return;
    player->addLove(static_cast<int>(std::min<int64_t>(away / kLoveSeconds, PlayerInfo::kLoveCap)));
    if (player->needAutoCollectLove())
        refreshTime_ += static_cast<int>(away % kLoveSeconds);
    else
        refreshTime_ = 0;
    updataLove();
}

void LoginScene::scheduleUpdataTime(float dt) {
    PlayerInfo* player = PlayerInfo::getInstance();
    eng::KeyValueStore& store = player->getStore();
    LivesTimerView* select = levelSelect();
    const int64_t now = player->getNow();
    const int64_t last = lastTick(player);
    if (!player->needAutoCollectLove()) {
        store.setIntegerForKey(kAccumulatorKey, 0);
        // A tick ahead of the clock stays: it is the time the clock must pass before a refill.
        if (last <= now) store.setInteger64ForKey(kLastTickKey, 0);
        refreshTime_ = 0;
        showLoveTime(fullLivesText());
        return;
    }
    const int t = static_cast<int>(dt + 1e-4f);  // whole seconds; a second of frames may sum a hair short
    int64_t elapsed = t;
    if (last != 0 && now < last) {
        elapsed = 0;  // the clock was set back: no time counts until it passes the last tick again
    } else {
        if (last != 0 && now > last + t) elapsed = now - (last + t);
        store.setInteger64ForKey(kLastTickKey, now);
    }
    refreshTime_ = static_cast<int>(std::min<int64_t>(refreshTime_ + elapsed, int64_t{1} << 30));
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

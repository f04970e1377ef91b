/*
 * Keeps the player's profile: gold, lives, experience, scores, level records, login days, volumes
 * and achievement lists. Counters such as gold and lives are read from the store at every call
 * through readInRange, which brings a bad value into range without writing it back. Level records,
 * id lists, volumes and the current level are held in memory and loaded by init, which therefore
 * has to run first. A new total score, best combo or current level goes on to updataRewardTip,
 * which queues achievement notices for getFirstNeedTip to hand out.
 */
#include "game/profile/PlayerInfo.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "game/data/swCsvAchievement.h"
#include "game/data/swCsvLevel.h"
#include "game/data/swCsvMgr.h"

namespace {

// These strings are the keys of saved profiles: after a rename, an existing profile reads as if
// the value had never been stored.
const char* const kGold = "save_gold";
const char* const kLove = "save_love";
const char* const kExp = "save_cur_exp";
const char* const kLevel = "save_user_level";
const char* const kBackMusic = "backmusic";
const char* const kEffectMusic = "effectmusic";
const char* const kTotalScore = "total_score";
const char* const kCurScene = "cur_sceneid";
const char* const kPlayScene = "save_play_id";
const char* const kMap = "map";
const char* const kRewardReceived = "save_achievement_data";
const char* const kRewardTips = "save_achievement_tip_data";
const char* const kNeedTips = "save_need_tip_data";
const char* const kLoginDay = "save_login_day";
const char* const kLastLogin = "last_login_time";
const char* const kConnectedDay = "save_connected_day";
const char* const kSignReward = "save_sign_reward";
const char* const kMaxCombo = "save_maxcombo_times";
const char* const kSlotLess100 = "save_slot_less_100";
const char* const kLoseTimes = "save_lose_times";

constexpr int kDefaultGold = 500;
constexpr int kOpenedScore = 100;

// Counters saturate instead of wrapping round to a negative purse.
int addClamped(int a, int b) {
    // The sum is widened first: INT_MAX + 1 becomes 2147483648 in 64 bits and is clamped back to
    // 2147483647, where an int addition would be undefined.
    int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

// atoi without its undefined overflow: leading blanks, a sign, digits; anything else ends it.
int toInt(const std::string& text) {
    // Reading stops at the first character that is not part of the number, so parseMap can pass
    // "900)" and get 900. Text without digits gives 0.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A volume of the profile: 0 to 1, and a value that is no number is the full volume.
float volumeOf(float v) { return v == v ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

bool contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// localtime_r fills the caller's own struct, so loginBookkeeping can hold two dates side by side.
std::tm localDate(std::time_t t) {
    std::tm date{};
    localtime_r(&t, &date);
    return date;
}

}  // namespace

PlayerInfo* PlayerInfo::_playInfo = nullptr;

// Creates the object on first use but does not load the profile; init is a separate call.
PlayerInfo* PlayerInfo::getInstance() {
    if (!_playInfo) _playInfo = new PlayerInfo();
    return _playInfo;
}

void PlayerInfo::destroyInstance() {
    delete _playInfo;
    _playInfo = nullptr;
}

// Takes ownership of info and deletes the instance before it. Passing the current instance must do
// nothing, or it would be deleted and then kept. After a null, the next getInstance creates a
// fresh one.
void PlayerInfo::setInstance(PlayerInfo* info) {
    if (info == _playInfo) return;
    delete _playInfo;
    _playInfo = info;
}

PlayerInfo::PlayerInfo() = default;
PlayerInfo::PlayerInfo(Services services) : services_(std::move(services)) {}
PlayerInfo::~PlayerInfo() = default;

// A service given to the constructor wins; otherwise the global one is looked up at each call and
// not cached. levels, achievements and now follow the same pattern.
eng::KeyValueStore& PlayerInfo::store() {
    return services_.store ? *services_.store : *eng::Director::getInstance()->getKeyValueStore();
}

const swCsvLevel& PlayerInfo::levels() const {
    return services_.levels ? *services_.levels : *swCsvMgr::getInstance()->GetCsvLevel();
}

const swCsvAchievement& PlayerInfo::achievements() const {
    return services_.achievements ? *services_.achievements : *swCsvMgr::getInstance()->GetCsvAchievement();
}

std::time_t PlayerInfo::now() const { return services_.clock ? services_.clock() : std::time(nullptr); }

void PlayerInfo::setVolumeListener(VolumeListener* listener) {
    // A new listener hears the current volumes at once; null detaches the old one.
    volumeListener_ = listener;
    tellVolumes();
}

void PlayerInfo::tellVolumes() {
    if (!volumeListener_) return;
    volumeListener_->setBackgroundSoundVolume(backMusicVolume);
    volumeListener_->setEffectSoundVolume(effectMusicVolume);
}

bool PlayerInfo::init() {
    // A second call returns false and changes nothing. The order of the steps below matters: the
    // records are parsed and copied as the merge baseline before anything edits them, and
    // readOlderOpening needs the notices and records already loaded.
    if (initialised) return false;
    initialised = true;
    // Start-up writes each key once, in one commit.
    eng::KeyValueStore::Batch batch(&store());

    ballColors = {{0, 0, 0},     {51, 236, 29}, {251, 52, 42}, {253, 222, 12},
                  {40, 60, 251}, {236, 6, 234}, {255, 164, 75}, {26, 215, 217}};

    for (auto [key, volume] : {std::pair{kBackMusic, &backMusicVolume}, std::pair{kEffectMusic, &effectMusicVolume}}) {
        const float stored = store().getFloatForKey(key, 1.0f);
        *volume = volumeOf(stored);
        if (!(*volume == stored) && keysTakenIntoRange_.insert(key).second)
            eng::log("PlayerInfo: \"%s\" holds %g; taken as %g", key, static_cast<double>(stored),
                     static_cast<double>(*volume));
    }
    tellVolumes();

    // One past the last level is allowed because readOlderOpening stores the level after the
    // furthest win.
    curSceneId = static_cast<int>(readInRange(kCurScene, kFirstLevelId, kFirstLevelId, kLastOpenLevelId + 1));

    rewardReceived = parseIdList(store().getStringForKey(kRewardReceived));
    rewardTips = parseIdList(store().getStringForKey(kRewardTips));
    needRewardTips = parseIdList(store().getStringForKey(kNeedTips));

    loginBookkeeping();

    mapRecords = parseMap(store().getStringForKey(kMap));
    storedMapRecords = mapRecords;  // the opening's conversion below is a change to write
    // A profile without the format key counts as format 1. The key is written at the end of init,
    // so the next start skips the conversion.
    if (store().getIntegerForKey(kMapFormatKey, 1) < kMapFormat && !mapRecords.empty()) readOlderOpening();
    // A record of 0 is enough for isMapUnlock, so the first level can be entered even when the
    // levels are won one by one.
    if (!mapRecords.count(kFirstLevelId)) mapRecords[kFirstLevelId] = 0;

    // Every level is open from the start, unless the player wants to win them one by one; once
    // opened they stay open.
    allOpen_ = store().getBoolForKey(kAllOpenKey, false);
    if (!allOpen_ && !getProgression()) {
        allOpen_ = true;
        store().setBoolForKey(kAllOpenKey, true);
    }
    saveMapDate();
    store().setIntegerForKey(kMapFormatKey, kMapFormat);
    return true;
}

// Older profiles opened every level by raising each record to 100. Such a profile is known by every
// level 1001-1680 holding at least 100; there a record of exactly 100 is the opening, not a win (a
// won level scores far more), and the pin goes back to the level after the furthest win. A profile
// played one by one never had the opening: every score in it is the player's own.
void PlayerInfo::readOlderOpening() {
    for (int id = kFirstLevelId; id <= kLastOpenLevelId; ++id) {
        auto it = mapRecords.find(id);
        // The whole range is checked before any score is changed, since returning halfway through
        // the edits would leave a one-by-one profile with some of its records zeroed.
        if (it == mapRecords.end() || it->second < kOpenedScore) return;
    }
    int furthestWon = 0;
    // With 1001 at 5000, 1002 at 7300 and the rest at 100, the hundreds become 0, furthestWon ends
    // at 1002 and the pin goes to 1003. With no win at all the pin is the first level.
    for (auto& [id, score] : mapRecords) {
        if (id >= kFirstLevelId && id <= kLastOpenLevelId && score == kOpenedScore) score = 0;
        if (score > 0) furthestWon = std::max(furthestWon, id);
    }
    store().setBoolForKey(kAllOpenKey, true);
    curSceneId = furthestWon >= kFirstLevelId ? furthestWon + 1 : kFirstLevelId;
    store().setIntegerForKey(kCurScene, curSceneId);
    // Notices queued for what the opening seemed to have done are not the player's.
    std::vector<int> kept;
    // This has to follow the loop above, because getAchCompelete counts wins from the corrected
    // records. An id that has no row in the achievements table is dropped too.
    for (int id : needRewardTips) {
        const csvAchievement_s* record = achievements().GetByID(id);
        if (record && getAchCompelete(record->targetType, record->targetNum)) kept.push_back(id);
    }
    if (kept != needRewardTips) {
        needRewardTips = kept;
        store().setStringForKey(kNeedTips, formatIdList(needRewardTips));
    }
}

// Compares the calendar day of this start with that of the last one. A new day adds to the login
// total, makes the sign-in reward available again, and either extends the run of consecutive days
// or restarts it at 1. A second start on the same day only moves the time mark.
void PlayerInfo::loginBookkeeping() {
    const int64_t nowTime = now();
    const int64_t last = getLastLoginTime();
    if (last != 0 && nowTime < last) {
        // A clock behind the last start: no day has passed, nothing pays, and the mark stays
        // until the clock passes it again.
        eng::log("PlayerInfo: the clock reads earlier than the last start; no daily reward until it passes it");
        return;
    }
    std::tm today = localDate(static_cast<std::time_t>(nowTime));
    const int yn = today.tm_year + 1900, mn = today.tm_mon + 1, dn = today.tm_mday;

    // The old mark is already in last; writing before that read would make each start compare with
    // itself.
    setLastLoginTime(nowTime);

    // readTime also gives 0 for a mark it rejects, so such a profile is handled like a first
    // start: the total still grows by one, but the run begins again at 1.
    if (last == 0) {
        addLoginDay(1);
        setSignReward(false);
        setConnectedLoginDay(1);
        return;
    }
    std::tm before = localDate(static_cast<std::time_t>(last));
    const int yl = before.tm_year + 1900, ml = before.tm_mon + 1, dl = before.tm_mday;
    const bool sameDay = yn == yl && mn == ml && dn == dl;

    if (!sameDay) {
        addLoginDay(1);
        setSignReward(false);
    }

    // From 3 May to 4 May the run grows by one. From 3 May to 6 May no branch for a following day
    // fits, and the last one restarts it.
    if (yn == yl && mn == ml && dn == dl + 1) {
        addConnectedLoginDay(1);
    } else if (yn != yl) {
        // Across a year only 31 December to 1 January continues the run; 30 December to 1 January
        // restarts it.
        if (yn == yl + 1 && ml == 12 && dl == 31 && mn == 1 && dn == 1) {
            addConnectedLoginDay(1);
        } else {
            setConnectedLoginDay(1);
        }
    } else if (mn == ml + 1 && dn == 1) {
        // The first of a month continues the run only from the last day of the month before: 30
        // April to 1 May does, 30 March to 1 April does not.
        bool lastDayOfMonth = (isBigMonth(ml) && dl == 31) || (isSmallMonth(ml) && dl == 30) ||
                              (ml == 2 && (dl == 28 || dl == 29));
        if (lastDayOfMonth) {
            addConnectedLoginDay(1);
        } else {
            setConnectedLoginDay(1);
        }
    } else if (!sameDay) {
        setConnectedLoginDay(1);
    }
}

// --- gold ---

int64_t PlayerInfo::readInRange(const char* key, int64_t defaultValue, int64_t lo, int64_t hi) {
    eng::KeyValueStore& kv = store();
    // A missing key returns the default without the range check, which is how getConnectedLoginDay
    // can give 0 although its range starts at 1.
    if (!kv.hasKey(key)) return defaultValue;
    const int64_t stored = kv.getInteger64ForKey(key, defaultValue);
    // std::clamp is undefined when its upper bound lies below the lower one, so hi is raised to lo
    // first.
    const int64_t taken = std::clamp(stored, lo, std::max(lo, hi));
    // insert reports true only for a key not seen before, so a getter called over and over logs a
    // bad value once.
    if (taken != stored && keysTakenIntoRange_.insert(key).second)
        eng::log("PlayerInfo: \"%s\" holds %lld; taken as %lld", key, static_cast<long long>(stored),
                 static_cast<long long>(taken));
    return taken;
}

int64_t PlayerInfo::readTime(const char* key) {
    eng::KeyValueStore& kv = store();
    const int64_t stored = kv.getInteger64ForKey(key, 0);
    // A bad time is dropped, not clamped: clamped to kLatestTime it would put the last start in
    // the future, and loginBookkeeping would pay nothing until then.
    if (stored >= 0 && stored <= kLatestTime) return stored;
    if (keysTakenIntoRange_.insert(key).second)
        eng::log("PlayerInfo: \"%s\" holds %lld, no time of this world; taken as 0", key,
                 static_cast<long long>(stored));
    return 0;
}

int PlayerInfo::getMoney() { return static_cast<int>(readInRange(kGold, kDefaultGold, 0, INT_MAX)); }

void PlayerInfo::addMoney(int n) {
    // A negative amount is ignored, so gold cannot be taken through this method.
    if (n < 1) return;
    store().setIntegerForKey(kGold, addClamped(getMoney(), n));
}

bool PlayerInfo::hasMoney(int n) { return getMoney() >= n; }

void PlayerInfo::useMoney(int n) {
    if (n < 1) return;
    int gold = getMoney();
    // All or nothing: with 300 gold, useMoney(500) changes nothing and reports nothing, so a
    // caller that needs to know asks hasMoney first.
    if (gold < n) return;
    store().setIntegerForKey(kGold, gold - n);
}

// --- lives ---

int PlayerInfo::getLove() { return static_cast<int>(readInRange(kLove, kMaxLove, 0, kLoveCap)); }

void PlayerInfo::addLove(int n) {
    if (n < 1) return;
    int love = getLove();
    // A stock above kMaxLove, which addLoveWithOutLimit can build up, is left as it is; without
    // this return the std::min below would cut it down.
    if (love >= kMaxLove) return;
    store().setIntegerForKey(kLove, std::min(addClamped(love, n), kMaxLove));
}

void PlayerInfo::addLoveWithOutLimit(int n) {
    if (n < 1) return;
    store().setIntegerForKey(kLove, std::min(addClamped(getLove(), n), kLoveCap));
}

void PlayerInfo::useLove(int n) {
    if (n < 1) return;
    // Unlike useMoney this takes what there is: useLove(5) with 2 lives leaves 0.
    store().setIntegerForKey(kLove, std::max(addClamped(getLove(), -n), 0));
}

bool PlayerInfo::hasLove(int n) { return getLove() >= n; }

bool PlayerInfo::needAutoCollectLove() { return getLove() < kMaxLove; }

// --- experience and player level ---

// Within the bar of the player's level: below its threshold, at the top level up to a full bar.
int PlayerInfo::getExp() {
    const int level = getLevel();
    const int need = levels().GetNeedExp(level);
    // With a threshold of 100 the value stays within 0 to 99, so a stored 250 reads as 99; at the
    // top level 100 itself is allowed.
    const int most = level >= kMaxLevel || need <= 0 ? std::max(need, 0) : need - 1;
    return static_cast<int>(readInRange(kExp, 0, 0, most));
}

int PlayerInfo::getLevel() { return static_cast<int>(readInRange(kLevel, 1, 1, kMaxLevel)); }

void PlayerInfo::addExp(int n) {
    if (n < 1) return;
    int exp = addClamped(getExp(), n);
    int level = getLevel();
    int need = levels().GetNeedExp(level);
    if (level >= kMaxLevel || need <= 0) {
        // The top level, or a level with no threshold in the table: experience stops at the full bar.
        exp = std::clamp(exp, 0, std::max(need, 0));
    } else {
        // One gain can cross several levels. At level 1 with 90 points and thresholds of 100 and
        // 150, adding 200 makes 290; 100 goes on reaching level 2, 150 on reaching level 3, and 40
        // remain.
        while (exp >= need) {
            exp -= need;
            addLevel(1);
            need = levels().GetNeedExp(getLevel());
            // A level without a threshold has no bar to fill, so the remainder is dropped.
            if (need <= 0) {
                exp = 0;
                break;
            }
        }
    }
    store().setIntegerForKey(kExp, exp);
}

void PlayerInfo::addLevel(int n) {
    if (n < 1) return;
    int level = getLevel();
    if (level >= kMaxLevel) return;
    // The cap comes before the payment, so rewards are paid only for levels really left: going
    // from 3 to 5 pays rows 3 and 4.
    int raised = std::min(addClamped(level, n), kMaxLevel);
    store().setIntegerForKey(kLevel, raised);
    // The reward of a row is paid on leaving that level.
    for (int l = level; l < raised; ++l) addMoney(levels().GetRewardMoney(l));
}

// --- volumes ---

void PlayerInfo::setBackMusicVolume(float v, bool keep) {
    // With keep false, only memory and the listener change, and the next start goes back to the
    // volume last stored.
    backMusicVolume = v;
    if (keep) store().setFloatForKey(kBackMusic, v);
    if (volumeListener_) volumeListener_->setBackgroundSoundVolume(v);
}

void PlayerInfo::setEffectMusicVolume(float v, bool keep) {
    effectMusicVolume = v;
    if (keep) store().setFloatForKey(kEffectMusic, v);
    if (volumeListener_) volumeListener_->setEffectSoundVolume(v);
}

// --- scores, levels and records ---

int PlayerInfo::getTotalScore() { return static_cast<int>(readInRange(kTotalScore, 0, 0, INT_MAX)); }

void PlayerInfo::addTotalScore(int n) {
    if (n <= 0) return;
    store().setIntegerForKey(kTotalScore, addClamped(getTotalScore(), n));
    updataRewardTip();
}

void PlayerInfo::setCurSceneID(int id) {
    curSceneId = id;
    store().setIntegerForKey(kCurScene, id);
    updataRewardTip();
}

// curSceneId is the stored pin, and callers get the next level once the pinned one is won: with
// 1005 pinned and a score above 0 there, the result is 1006 while the store still says 1005.
int PlayerInfo::getCurSceneID() const { return getMapPass(curSceneId) ? curSceneId + 1 : curSceneId; }

void PlayerInfo::setPlaySceneID(int id) { store().setIntegerForKey(kPlayScene, id); }

int PlayerInfo::getPlaySceneID() {
    return static_cast<int>(readInRange(kPlayScene, kFirstLevelId, kFirstLevelId, kLastOpenLevelId));
}

bool PlayerInfo::isMapUnlock(int id) const {
    // Any record opens the level, even one of 0. Without a record, it must lie in the open range
    // or directly follow a pinned level that is won.
    if (mapRecords.count(id)) return true;
    if (allOpen_ && id >= kFirstLevelId && id <= kLastOpenLevelId) return true;
    return id == curSceneId + 1 && getMapPass(curSceneId);
}

bool PlayerInfo::isMapFree(int id) const {
    // Stricter than isMapUnlock: a record of 0 does not count here unless all levels are open.
    return getMapPass(id) || (allOpen_ && id >= kFirstLevelId && id <= kLastOpenLevelId);
}

void PlayerInfo::setMapUnlock(int id) {
    // Without this return, unlocking a level already won would reset its score to 0.
    if (mapRecords.count(id)) return;
    mapRecords[id] = 0;
    saveMapDate();
}

int PlayerInfo::getMapScore(int id) const {
    auto it = mapRecords.find(id);
    return it == mapRecords.end() ? 0 : it->second;
}

void PlayerInfo::setMapScore(int id, int score) {
    // The score is stored as given, even when it is lower than the one before; keeping the best is
    // left to the caller.
    mapRecords[id] = score;
    saveMapDate();
}

bool PlayerInfo::getMapPass(int id) const {
    auto it = mapRecords.find(id);
    return it != mapRecords.end() && it->second > 0;
}

int PlayerInfo::getPassNum() const {
    return static_cast<int>(std::count_if(mapRecords.begin(), mapRecords.end(), [](const auto& r) { return r.second > 0; }));
}

// A merge, not a replacement: the records as stored now (another run may have written some since
// this one read them) with this run's changes on top, so a write never takes back a record this
// run did not change. A record set to 0 is a change like any other.
void PlayerInfo::saveMapDate() {
    // If this run read 1001 at 0 and raised it to 900 while another run stored 1002 at 400, the
    // result holds both 1001 at 900 and 1002 at 400.
    std::map<int, int> merged = parseMap(store().getStringForKey(kMap));
    for (const auto& [id, score] : mapRecords) {
        auto before = storedMapRecords.find(id);
        if (before == storedMapRecords.end() || before->second != score) merged[id] = score;
    }
    // An id that was in the baseline but has left mapRecords was removed by this run, so it goes
    // from the store as well.
    for (const auto& [id, score] : storedMapRecords)
        if (!mapRecords.count(id)) merged.erase(id);
    store().setStringForKey(kMap, formatMap(merged));
    // What the others wrote is this run's too from now on.
    mapRecords = merged;
    // The baseline must match what was just written. If it lagged behind, records taken over from
    // another run would look like changes of this one and overwrite newer values at the next save.
    storedMapRecords = std::move(merged);
}

// --- counters ---

int PlayerInfo::getMaxComboTimes() { return static_cast<int>(readInRange(kMaxCombo, 0, 0, INT_MAX)); }

void PlayerInfo::setMaxComboTimes(int n) {
    // Only a new best is written and checked against the achievements.
    if (n <= getMaxComboTimes()) return;
    store().setIntegerForKey(kMaxCombo, n);
    updataRewardTip();
}

int PlayerInfo::getLoginDay() { return static_cast<int>(readInRange(kLoginDay, 0, 0, INT_MAX)); }

void PlayerInfo::addLoginDay(int n) {
    if (n < 1) return;
    store().setIntegerForKey(kLoginDay, addClamped(getLoginDay(), n));
}

// 64 bits; a value of the 32-bit days reads as it was written.
int64_t PlayerInfo::getLastLoginTime() { return readTime(kLastLogin); }

void PlayerInfo::setLastLoginTime(int64_t t) { store().setInteger64ForKey(kLastLogin, t); }

// The days in a row: counted from 1 once the player has come at all (a stored day below 1 would
// offer the sign-in popup no tile to take).
int PlayerInfo::getConnectedLoginDay() { return static_cast<int>(readInRange(kConnectedDay, 0, 1, INT_MAX)); }

void PlayerInfo::setConnectedLoginDay(int n) { store().setIntegerForKey(kConnectedDay, n); }

void PlayerInfo::addConnectedLoginDay(int n) {
    store().setIntegerForKey(kConnectedDay, addClamped(getConnectedLoginDay(), n));
}

bool PlayerInfo::getSignReward() { return store().getBoolForKey(kSignReward, false); }

void PlayerInfo::setSignReward(bool b) { store().setBoolForKey(kSignReward, b); }

int PlayerInfo::getSlotLess100() { return static_cast<int>(readInRange(kSlotLess100, 0, 0, INT_MAX)); }

void PlayerInfo::setSlotLess100(int n) { store().setIntegerForKey(kSlotLess100, n); }

void PlayerInfo::addSlotLess100(int n) {
    if (n < 1) return;
    store().setIntegerForKey(kSlotLess100, addClamped(getSlotLess100(), n));
}

int PlayerInfo::getLoseTimes() { return static_cast<int>(readInRange(kLoseTimes, 0, 0, INT_MAX)); }

void PlayerInfo::setLoseTimes(int n) { store().setIntegerForKey(kLoseTimes, n); }

void PlayerInfo::addLoseTimes(int n) {
    if (n < 1) return;
    store().setIntegerForKey(kLoseTimes, addClamped(getLoseTimes(), n));
}

std::string PlayerInfo::failStreakKey(int levelId) { return "fail_streak_" + std::to_string(levelId); }

int PlayerInfo::getFailStreak(int levelId) {
    return std::max(0, store().getIntegerForKey(failStreakKey(levelId), 0));
}

void PlayerInfo::addFailStreak(int levelId) {
    store().setIntegerForKey(failStreakKey(levelId), addClamped(getFailStreak(levelId), 1));
}

void PlayerInfo::clearFailStreak(int levelId) {
    // The key is deleted rather than set to 0, so the store does not gather an entry for each
    // level whose streak has ended.
    if (getFailStreak(levelId) > 0) store().deleteValueForKey(failStreakKey(levelId));
}

// --- achievements ---

int PlayerInfo::getAchCompeleteNum(int type) {
    switch (type) {
        case 1: return getLoginDay();
        case 2: return curSceneId - kFirstLevelId;
        case 3: return getTotalScore();
        case 4: return getMaxComboTimes();
        default: return 0;
    }
}

bool PlayerInfo::getAchCompelete(int type, int target) {
    // The type picks the counter: 1 login days, 2 levels won, 3 total score, 4 best combo. An
    // unknown type is never complete.
    switch (type) {
        case 1: return getLoginDay() >= target;
        case 2: return getPassNum() >= target;
        case 3: return getTotalScore() >= target;
        case 4: return getMaxComboTimes() >= target;
        default: return false;
    }
}

// toInt turns an unreadable list entry into 0, so ids below 1 never count as received.
bool PlayerInfo::getRewardReceive(int id) const { return id > 0 && contains(rewardReceived, id); }

void PlayerInfo::setRewardReceive(int id) {
    if (id <= 0 || contains(rewardReceived, id)) return;
    rewardReceived.push_back(id);
    store().setStringForKey(kRewardReceived, formatIdList(rewardReceived));
}

bool PlayerInfo::getRewardTip(int id) const { return id > 0 && contains(rewardTips, id); }

void PlayerInfo::setRewardTip(int id) {
    if (id <= 0 || contains(rewardTips, id)) return;
    rewardTips.push_back(id);
    store().setStringForKey(kRewardTips, formatIdList(rewardTips));
}

bool PlayerInfo::getNeedRewardTip(int id) const { return id > 0 && contains(needRewardTips, id); }

void PlayerInfo::addNeedRewardTip(int id) {
    // Duplicates are not checked here, unlike in setRewardTip; updataRewardTip checks before it
    // calls.
    needRewardTips.push_back(id);
    store().setStringForKey(kNeedTips, formatIdList(needRewardTips));
}

int PlayerInfo::getFirstNeedTip() {
    // 0 means that nothing is waiting. Otherwise the oldest id leaves the queue and the shorter
    // list is stored. The caller should then record the id with setRewardTip, or the next
    // updataRewardTip queues it again.
    if (needRewardTips.empty()) return 0;
    int id = needRewardTips.front();
    needRewardTips.erase(needRewardTips.begin());
    store().setStringForKey(kNeedTips, formatIdList(needRewardTips));
    return id;
}

void PlayerInfo::updataRewardTip() {
    for (const auto& [id, record] : achievements().GetAll()) {
        if (record->targetType == 1) continue;  // login days are announced by the sign-in, not here
        // An achievement is queued only if it is neither waiting already nor marked as shown, so
        // this can run after each change without repeating a notice.
        if (getAchCompelete(record->targetType, record->targetNum) && !contains(needRewardTips, id) &&
            !contains(rewardTips, id)) {
            addNeedRewardTip(id);
        }
    }
}

// --- colours and months ---

eng::Color3B PlayerInfo::getColor(int n) const {
    // Index 0 is refused along with anything out of range, so the first entry of ballColors is
    // never returned; with the eight entries set by init, 1 to 7 are valid.
    if (n <= 0 || n >= static_cast<int>(ballColors.size())) return eng::Color3B::white();
    return ballColors[static_cast<size_t>(n)];
}

bool PlayerInfo::isBigMonth(int m) { return m == 1 || m == 3 || m == 5 || m == 7 || m == 8 || m == 10 || m == 12; }

bool PlayerInfo::isSmallMonth(int m) { return m == 4 || m == 6 || m == 9 || m == 11; }

// --- text formats ---

std::string PlayerInfo::formatMap(const std::map<int, int>& records) {
    std::string text;
    // The longest pair, two ints of eleven characters with brackets and comma, takes 25 characters
    // and the end mark, so 32 is enough.
    char pair[32];
    for (const auto& [id, score] : records) {
        std::snprintf(pair, sizeof pair, "(%d,%d)", id, score);
        text += pair;
    }
    return text;
}

std::map<int, int> PlayerInfo::parseMap(const std::string& text) {
    std::map<int, int> records;
    size_t start = 0;
    // For "(1001,900)(1002,0)" the first piece is "(1001,900)": the id is what stands between the
    // bracket and the comma, and "900)" reads as 900. When an id occurs twice the later pair wins,
    // and text after the last bracket is ignored.
    for (size_t close = text.find(')', start); close != std::string::npos; close = text.find(')', start)) {
        std::string piece = text.substr(start, close + 1 - start);
        start = close + 1;
        size_t comma = piece.find(',');
        if (comma == std::string::npos) continue;  // no pair in this piece: nothing to keep
        int id = comma > 0 ? toInt(piece.substr(1, comma - 1)) : 0;
        records[id] = toInt(piece.substr(comma + 1));
    }
    return records;
}

std::string PlayerInfo::formatIdList(const std::vector<int>& ids) {
    std::string text;
    // The bar ends each id instead of separating them: 3 and 7 become "3|7|", and parseIdList
    // drops whatever follows the last bar.
    for (int id : ids) text += std::to_string(id) + "|";
    return text;
}

std::vector<int> PlayerInfo::parseIdList(const std::string& text) {
    std::vector<int> ids;
    size_t start = 0;
    for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        ids.push_back(toInt(text.substr(start, bar - start)));
        start = bar + 1;
    }
    return ids;
}

#pragma once
// The player's progress: gold, lives, experience and level, volumes, level records, achievement
// bookkeeping and login days. Everything is written through to the key-value store at once.
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace eng {
class KeyValueStore;
}
class swCsvLevel;
class swCsvAchievement;

// What the profile tells about volume changes; the audio facade listens.
class VolumeListener {
public:
    virtual ~VolumeListener() = default;
    virtual void setBackgroundSoundVolume(float volume) = 0;
    virtual void setEffectSoundVolume(float volume) = 0;
};

class PlayerInfo {
public:
    // Where the profile keeps and reads things. Anything left empty is the process's own: the
    // director's store, swCsvMgr's tables, the system clock.
    struct Services {
        eng::KeyValueStore* store = nullptr;
        const swCsvLevel* levels = nullptr;
        const swCsvAchievement* achievements = nullptr;
        std::function<std::time_t()> clock;
    };

    static constexpr int kMaxLove = 5;
    // Lives bought or given beyond the five: far more than a player ever holds, never a wrap.
    static constexpr int kLoveCap = 9999;
    // The latest time a profile may hold (the last second of the year 9999); past it, or before
    // 1970, a stored time is taken as none.
    static constexpr int64_t kLatestTime = 253402300799;
    static constexpr int kMaxLevel = 20;
    static constexpr int kFirstLevelId = 1001;
    static constexpr int kLastOpenLevelId = 1680;

    static PlayerInfo* getInstance();
    static void destroyInstance();
    // Puts a profile of the caller's making in place of the process's one (tests of the screens).
    static void setInstance(PlayerInfo* info);

    PlayerInfo();
    explicit PlayerInfo(Services services);
    ~PlayerInfo();
    PlayerInfo(const PlayerInfo&) = delete;
    PlayerInfo& operator=(const PlayerInfo&) = delete;

    // The audio facade registers here; it is told the current volumes at once.
    void setVolumeListener(VolumeListener* listener);

    bool init();

    // --- gold ---
    int getMoney();
    void addMoney(int n);
    bool hasMoney(int n);
    void useMoney(int n);

    // --- lives ---
    int getLove();
    void addLove(int n);
    void addLoveWithOutLimit(int n);
    void useLove(int n);
    bool hasLove(int n);
    bool needAutoCollectLove();

    // --- experience and player level ---
    int getExp();
    int getLevel();
    void addExp(int n);
    void addLevel(int n);

    // --- volumes ---
    void setBackMusicVolume(float v, bool store);
    void setEffectMusicVolume(float v, bool store);
    float getBackMusicVolume() const { return backMusicVolume; }
    float getEffectMusicVolume() const { return effectMusicVolume; }

    // --- options of our own, each under its own key; the defaults keep the classic game ---
    static constexpr const char* kColourSymbolsKey = "opt_colour_symbols";  // off
    static constexpr const char* kDangerWarningKey = "opt_danger_warning";  // on
    bool getColourSymbols();
    void setColourSymbols(bool on, bool keep = true);
    bool getDangerWarning();
    void setDangerWarning(bool on, bool keep = true);
    static constexpr const char* kSoundLimitKey = "opt_sound_limit";  // on: the mix never clips
    bool getSoundLimit();
    void setSoundLimit(bool on);
    static constexpr const char* kKeyboardPlayKey = "opt_keyboard_play";  // on (desktop keys)
    bool getKeyboardPlay();
    void setKeyboardPlay(bool on);
    // on: a level failed three times in a row gives its next tries a little help (RetryHelp.h)
    static constexpr const char* kRetryHelpKey = "opt_retry_help";
    bool getRetryHelp();
    void setRetryHelp(bool on, bool keep = true);

    // --- progression: levels open one by one as they are won (off: start-up opens them all) ---
    static constexpr const char* kProgressionKey = "opt_progression";  // off
    // Set once the start-up has opened every level (a flag, not a record per level).
    static constexpr const char* kAllOpenKey = "map_all_open";
    // 2: "map" holds only the player's own results. Absent: an older profile, read once as below.
    static constexpr const char* kMapFormatKey = "map_format";
    static constexpr int kMapFormat = 2;
    // Read by init(): with it on, the start-up leaves the levels as the player has won them.
    bool getProgression();
    void setProgression(bool on);

    // --- scores, levels and records ---
    int getTotalScore();
    void addTotalScore(int n);
    void setCurSceneID(int id);
    int getCurSceneID() const;
    void setPlaySceneID(int id);
    int getPlaySceneID();
    bool isMapUnlock(int id) const;
    // Won before, or opened by the start-up: such a level starts without a life. Opened is not won:
    // only a win counts for the achievements, the best score, the rewards and the map's pin.
    bool isMapFree(int id) const;
    bool isAllOpen() const { return allOpen_; }
    void setMapUnlock(int id);
    int getMapScore(int id) const;
    void setMapScore(int id, int score);
    bool getMapPass(int id) const;
    int getPassNum() const;
    void saveMapDate();

    // --- counters ---
    int getMaxComboTimes();
    void setMaxComboTimes(int n);
    int getLoginDay();
    void addLoginDay(int n);
    int64_t getLastLoginTime();
    void setLastLoginTime(int64_t t);
    int getConnectedLoginDay();
    void setConnectedLoginDay(int n);
    void addConnectedLoginDay(int n);
    bool getSignReward();
    void setSignReward(bool b);
    int getSlotLess100();
    void setSlotLess100(int n);
    void addSlotLess100(int n);
    int getLoseTimes();
    void setLoseTimes(int n);
    void addLoseTimes(int n);
    // A level's fails since it was last won, under a key of its own per level ("fail_streak_<id>");
    // a win takes the key away.
    static std::string failStreakKey(int levelId);
    int getFailStreak(int levelId);
    void addFailStreak(int levelId);
    void clearFailStreak(int levelId);

    // --- achievements ---
    int getAchCompeleteNum(int type);
    bool getAchCompelete(int type, int target);
    bool getRewardReceive(int id) const;
    void setRewardReceive(int id);
    bool getRewardTip(int id) const;
    void setRewardTip(int id);
    bool getNeedRewardTip(int id) const;
    void addNeedRewardTip(int id);
    int getFirstNeedTip();
    void updataRewardTip();

    // --- colours and months ---
    eng::Color3B getColor(int n) const;
    static bool isBigMonth(int m);
    static bool isSmallMonth(int m);

    // The text formats of "map" and of the id lists.
    static std::string formatMap(const std::map<int, int>& records);
    static std::map<int, int> parseMap(const std::string& text);
    static std::string formatIdList(const std::vector<int>& ids);
    static std::vector<int> parseIdList(const std::string& text);

    const std::map<int, int>& getMapRecords() const { return mapRecords; }

    // A value of the profile taken into [lo, hi]: a value outside it (a damaged or edited profile)
    // is taken as the nearer end, and one log line names the key. Missing: defaultValue.
    int64_t readInRange(const char* key, int64_t defaultValue, int64_t lo, int64_t hi);
    // A stored time: 0 when missing, negative or past kLatestTime.
    int64_t readTime(const char* key);

    // The store and the clock the profile uses; the home screen keeps its lives refill beside it.
    eng::KeyValueStore& getStore() { return store(); }
    std::time_t getNow() const { return now(); }

private:
    eng::KeyValueStore& store();
    const swCsvLevel& levels() const;
    const swCsvAchievement& achievements() const;
    std::time_t now() const;
    void loginBookkeeping();
    void readOlderOpening();
    void tellVolumes();

    static PlayerInfo* _playInfo;

    Services services_;
    VolumeListener* volumeListener_ = nullptr;

    std::map<int, int> mapRecords;
    float backMusicVolume = 1.0f;
    float effectMusicVolume = 1.0f;
    int colourSymbols_ = -1;  // the options as read from the store; -1 until first asked
    int dangerWarning_ = -1;
    int soundLimit_ = -1;
    int keyboardPlay_ = -1;
    int retryHelp_ = -1;
    int curSceneId = kFirstLevelId;
    bool allOpen_ = false;
    std::vector<eng::Color3B> ballColors;
    std::vector<int> rewardReceived;
    std::vector<int> rewardTips;
    std::vector<int> needRewardTips;
    // "map" as this copy last read or wrote it: a write changes only the records that differ.
    std::map<int, int> storedMapRecords;
    std::set<std::string> keysTakenIntoRange_;  // each logged once a run
    bool initialised = false;
};

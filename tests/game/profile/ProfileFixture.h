#pragma once
// A profile on a store of its own, with small level and achievement tables and a clock the test sets.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "game/data/swCsvAchievement.h"
#include "game/data/swCsvLevel.h"
#include "game/profile/PlayerInfo.h"
#include "support/TempDir.h"

namespace test {

// Noon local time of a calendar day, away from any daylight-saving switch.
inline std::time_t localNoon(int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    return std::mktime(&date);
}

class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() {
        // Player levels 1..20: level L needs 100 * L experience and pays 10 * L gold on leaving it.
        for (int level = 1; level <= 20; ++level) {
            levels.SetData({std::to_string(level), std::to_string(100 * level), std::to_string(10 * level)});
        }
        addAchievement(1, 1, 3);     // three login days
        addAchievement(2, 2, 700);   // 700 levels passed
        addAchievement(3, 3, 1000);  // total score 1000
        addAchievement(4, 4, 5);     // combo of five
        addAchievement(5, 3, 500);   // total score 500
        reopen();
    }

    void addAchievement(int id, int type, int target) {
        achievements.SetData({std::to_string(id), std::to_string(type), std::to_string(target), "50", "icon.png", "1", "2"});
    }

    PlayerInfo::Services services() {
        PlayerInfo::Services s;
        s.store = store.get();
        s.levels = &levels;
        s.achievements = &achievements;
        s.clock = [this] { return clockNow; };
        return s;
    }

    // A new process's view: a fresh store connection and a fresh profile on the same file.
    void reopen() {
        profile.reset();
        store.reset();
        store = std::make_unique<eng::KeyValueStore>(dbPath());
        profile = std::make_unique<PlayerInfo>(services());
    }

    std::string dbPath() const { return dir / "profile.db"; }

    TempDir dir;
    swCsvLevel levels;
    swCsvAchievement achievements;
    std::time_t clockNow = localNoon(2026, 3, 14);
    std::unique_ptr<eng::KeyValueStore> store;
    std::unique_ptr<PlayerInfo> profile;
};

}  // namespace test

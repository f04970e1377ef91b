// Start-up writes each key once, in one commit: a start used to write the 680-level map three
// times. A later start writes the map no more (what is stored is not written again). The store's
// commit report shows every key a commit wrote.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game/profile/ProfileFixture.h"

namespace {

using Profile = test::ProfileTest;

// Keys acknowledged, with how often.
std::map<std::string, int> ackedKeys(const std::string& report) {
    std::ifstream in(report);
    std::map<std::string, int> keys;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string what, key;
        std::getline(fields, what, '\t');
        std::getline(fields, key, '\t');
        if (what == "acked") ++keys[key];
    }
    return keys;
}

TEST_F(Profile, StartUpWritesEachKeyOnce) {
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const std::string report = dir / ("commits" + std::to_string(start) + ".txt");
        store->reportCommitsTo(report);
        ASSERT_TRUE(profile->init());
        const auto keys = ackedKeys(report);
        ASSERT_FALSE(keys.empty()) << "the login time changes every start";
        EXPECT_EQ(keys.count("map"), start == 0 ? 1u : 0u);
        for (const auto& [key, times] : keys) EXPECT_EQ(times, 1) << key;
        // Every level open, by one flag: the records hold only level 1, not won.
        EXPECT_EQ(profile->getMapRecords().size(), 1u);
        EXPECT_TRUE(profile->isMapFree(PlayerInfo::kLastOpenLevelId));
        clockNow += 24 * 3600;  // the next start is a day later
        reopen();
    }
}

}  // namespace

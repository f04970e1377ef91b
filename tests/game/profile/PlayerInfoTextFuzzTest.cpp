#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/profile/PlayerInfo.h"

namespace {

// The two text formats come back from a file anyone can edit: any bytes parse without harm, and
// whatever parses writes out in a form that reads back the same.
TEST(PlayerInfoTextFuzz, AnyTextParsesAndItsCanonicalFormIsStable) {
    std::mt19937 random(11);
    const std::string alphabet = "()(,,||0123456789-+ x\n";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        size_t length = random() % 64;
        for (size_t i = 0; i < length; ++i) {
            text.push_back(round % 4 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()]);
        }
        std::map<int, int> records = PlayerInfo::parseMap(text);
        ASSERT_EQ(PlayerInfo::parseMap(PlayerInfo::formatMap(records)), records) << text;
        std::vector<int> ids = PlayerInfo::parseIdList(text);
        ASSERT_EQ(PlayerInfo::parseIdList(PlayerInfo::formatIdList(ids)), ids) << text;
    }
}

}  // namespace

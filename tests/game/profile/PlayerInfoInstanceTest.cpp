/*
 * Checks that the profile singleton keeps its values in the director's key-value store, and where
 * that store lies by default. Both tests work in a temporary folder and undo their process-wide
 * settings at the end, since later tests share them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "game/profile/PlayerInfo.h"
#include "support/TempDir.h"

namespace {

// The process's profile lives in the director's store.
TEST(PlayerInfoInstance, WritesThroughTheDirectorsStore) {
    test::TempDir dir;
    auto* director = eng::Director::getInstance();
    director->setKeyValueStorePath(dir / "profile.db");
    // An instance left by an earlier test is dropped, so the next one is made after the path is
    // set.
    PlayerInfo::destroyInstance();

    PlayerInfo* profile = PlayerInfo::getInstance();
    EXPECT_EQ(PlayerInfo::getInstance(), profile);
    profile->addMoney(5);
    profile->setSignReward(true);
    EXPECT_EQ(director->getKeyValueStore()->getPath(), dir / "profile.db");
    // Read from the store while the profile still lives: 500 to start with plus the 5 added.
    EXPECT_EQ(director->getKeyValueStore()->getIntegerForKey("save_gold"), 505);
    PlayerInfo::destroyInstance();

    // Another process, another connection: the values are in the file.
    director->setKeyValueStorePath(dir / "profile.db");
    EXPECT_TRUE(PlayerInfo::getInstance()->getSignReward());
    EXPECT_EQ(PlayerInfo::getInstance()->getMoney(), 505);
    PlayerInfo::destroyInstance();
    director->setKeyValueStorePath("");
}

TEST(PlayerInfoInstance, DirectorStoreDefaultsToTheUserDataFolder) {
    test::TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer getenv returned.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    auto* director = eng::Director::getInstance();
    director->setKeyValueStorePath("");
    EXPECT_EQ(director->getKeyValueStore()->getPath(), dir / "orbela/profile.db");
    EXPECT_TRUE(director->getKeyValueStore()->isPersistent());
    director->setKeyValueStorePath("");
    // A variable that was absent is removed, not left empty.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

}  // namespace

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/DiskSync.h"
#include "engine/platform/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

// A page copies the profile's folder to the browser's storage from the hook after each sync: every
// commit of the store must reach it, with the file that was synced, and only after the sync.
TEST(DiskSync, EveryCommitsSyncReachesTheAfterSyncHookWithItsFile) {
    std::mutex mutex;
    std::vector<std::string> synced;
    eng::DiskSync::setAfterSync([&](const std::string& path) {
        std::lock_guard lock(mutex);
        synced.push_back(path);
    });
    {
        test::TempDir dir;
        const std::string path = dir / "profile.db";
        eng::KeyValueStore store(path);
        ASSERT_TRUE(store.isPersistent());
        ASSERT_TRUE(store.setIntegerForKey("save_gold", 100));
        store.waitForDiskSync();
        ASSERT_TRUE(store.setIntegerForKey("save_gold", 150));
        store.waitForDiskSync();
        std::lock_guard lock(mutex);
        ASSERT_EQ(synced.size(), store.getDiskSyncCount());
        ASSERT_EQ(synced.size(), 2u) << "one sync per commit";
        for (const std::string& s : synced) EXPECT_EQ(s.rfind(path, 0), 0u) << s << " is not the profile's file";
    }
    eng::DiskSync::setAfterSync({});
}

}  // namespace

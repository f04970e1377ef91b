// A profile that cannot be written now (a full disk, a read-only file, a folder in its place) is a
// failure of the place, not damage: the file is kept as it is, its values are still read, changes
// wait in memory, one log line says so, and the writes reach the file once it can take them.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "support/FileFaults.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using test::LogCapture;
using test::readAll;

// A profile with a few values, closed (so the file alone holds them).
std::string makeProfile(const test::TempDir& dir) {
    // The store is closed on return, so callers can change, limit or compare the file without an
    // open connection in the way.
    const std::string path = dir / "profile.db";
    eng::KeyValueStore store(path);
    EXPECT_TRUE(store.setIntegerForKey("save_gold", 1234));
    EXPECT_TRUE(store.setStringForKey("map", "(1001,3)(1002,2)"));
    EXPECT_TRUE(store.setFloatForKey("backmusic", 0.25f));
    return path;
}

// Runs through the whole course of a full disk: open and read, collect failed changes in memory,
// then write them all once there is room.
TEST(KeyValueStoreFailure, FullDiskKeepsTheProfileReadsItAndWritesOnceThereIsRoom) {
    test::TempDir dir;
    const std::string path = makeProfile(dir);
    const std::string before = readAll(path);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(fs::exists(path + "-wal")) << "closing checkpoints the journal into the file";

    LogCapture log;
    // The limit is set before the store opens, so the store already knows that it cannot save
    // before the first set is tried.
    test::FileSizeLimit full(0);
    {
        eng::KeyValueStore store(path);
        EXPECT_EQ(store.getMovedAsidePath(), "") << "a full disk is no damage";
        EXPECT_EQ(store.getIntegerForKey("save_gold"), 1234) << "the player's progress is still there";
        EXPECT_EQ(store.getStringForKey("map"), "(1001,3)(1002,2)");
        // The two answers differ in kind: canSave tells the present state and turns true again
        // later, while hasFailedToSave stays true once a save has failed.
        EXPECT_FALSE(store.canSave());
        EXPECT_TRUE(store.hasFailedToSave());

        // False means only that the value is not in the file yet. The store still takes it over
        // and returns it from then on.
        EXPECT_FALSE(store.setIntegerForKey("save_gold", 1300)) << "not committed";
        EXPECT_FALSE(store.setIntegerForKey("save_love", 4));
        EXPECT_EQ(store.getIntegerForKey("save_gold"), 1300) << "the game runs on with the value in memory";
        EXPECT_EQ(store.getIntegerForKey("save_love"), 4);
        ASSERT_EQ(log.lines.size(), 1u) << "one line however many writes fail";
        EXPECT_NE(log.lines[0].find("memory"), std::string::npos) << log.lines[0];

        full.lift();
        // This one set also carries the waiting save_gold and save_love into the file. No separate
        // call to retry is needed, as the reopened store shows below.
        EXPECT_TRUE(store.setBoolForKey("save_sign_reward", true)) << "the disk has room again";
        EXPECT_TRUE(store.canSave());
        EXPECT_TRUE(store.hasFailedToSave()) << "the notice was owed once and stays owed";
    }
    EXPECT_EQ(readAll(path).empty(), false);
    // A file that was merely unwritable must not have been set aside as a damaged one.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    eng::KeyValueStore again(path);
    EXPECT_TRUE(again.canSave());
    EXPECT_EQ(again.getIntegerForKey("save_gold"), 1300) << "what waited in memory was written";
    EXPECT_EQ(again.getIntegerForKey("save_love"), 4);
    EXPECT_TRUE(again.getBoolForKey("save_sign_reward"));
    EXPECT_EQ(again.getStringForKey("map"), "(1001,3)(1002,2)");
}

// Here the store opens normally and the trouble starts later, so the first log line comes from a
// failed write and not from opening.
TEST(KeyValueStoreFailure, DiskFillingUpWhileRunningKeepsChangesUntilItHasRoom) {
    test::TempDir dir;
    const std::string path = makeProfile(dir);
    LogCapture log;
    eng::KeyValueStore store(path);
    ASSERT_TRUE(store.canSave());
    {
        // A limit equal to the present size lets the file stay as it is but not grow. The
        // 20000-byte value would need several more pages.
        test::FileSizeLimit full(static_cast<rlim_t>(fs::file_size(path)));
        const std::string big(20000, 'x');  // needs pages the full disk has no room for
        EXPECT_FALSE(store.setStringForKey("big", big));
        EXPECT_FALSE(store.setIntegerForKey("save_gold", 7));
        EXPECT_EQ(store.getStringForKey("big"), big);
        EXPECT_EQ(log.lines.size(), 1u);
    }
    // The first set after the limit is gone succeeds and also writes what waited. That adds the
    // second log line, which reports the recovery.
    EXPECT_TRUE(store.setIntegerForKey("save_exp", 9));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find("written again"), std::string::npos) << log.lines[1];
    // The store would answer 7 from memory as well, so the value is read through a plain SQLite
    // connection, which sees only what was committed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'save_gold'", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 7) << "another reader sees the retried write";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// The second case is harder: in a read-only folder SQLite cannot create the journal files it
// normally keeps beside a database in WAL mode, and the values must still be readable.
TEST(KeyValueStoreFailure, ReadOnlyProfileIsReadAndSaysOnceThatNothingIsSaved) {
    struct Case {
        const char* what;
        bool folderReadOnly;
    } cases[] = {{"read-only file", false}, {"read-only file in a read-only folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = makeProfile(dir);
        const std::string before = readAll(path);
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // Execute permission stays, because without it the file inside the folder could not be
        // reached at all.
        if (c.folderReadOnly) fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        {
            test::HonourPermissions asUser;
            LogCapture log;
            eng::KeyValueStore store(path);
            EXPECT_EQ(store.getMovedAsidePath(), "");
            EXPECT_EQ(store.getIntegerForKey("save_gold"), 1234);
            EXPECT_EQ(store.getFloatForKey("backmusic"), 0.25f);
            EXPECT_TRUE(store.hasFailedToSave());
            // Five writes fail, 2000 to 2004. The last one is what the store returns afterwards,
            // while the file keeps 1234.
            for (int i = 0; i < 5; ++i) EXPECT_FALSE(store.setIntegerForKey("save_gold", 2000 + i));
            EXPECT_EQ(store.getIntegerForKey("save_gold"), 2004);
            EXPECT_EQ(log.lines.size(), 1u) << "one line, not one per write";
        }
        // Deleting entries needs write permission on their folder, so it is given back before the
        // temp folder goes out of scope.
        fs::permissions(dir.path(), fs::perms::owner_all);
        EXPECT_EQ(readAll(path), before) << "the file is kept as it is";
    }
}

TEST(KeyValueStoreFailure, FolderInThePlaceOfTheFileIsKeptAndNeverWritten) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    // The inner folder makes the one at the profile's path non-empty, and finding it again below
    // shows that nothing was moved or removed.
    fs::create_directories(path + "/inner");
    LogCapture log;
    eng::KeyValueStore store(path);
    EXPECT_EQ(store.getMovedAsidePath(), "");
    EXPECT_FALSE(store.setIntegerForKey("save_gold", 5));
    EXPECT_EQ(store.getIntegerForKey("save_gold"), 5);
    EXPECT_TRUE(fs::is_directory(path + "/inner"));
    EXPECT_EQ(log.lines.size(), 1u);
}

// A profile whose file could not be read at all is never written over from what the run made up
// without it: the player's real values come back when the file can be read again.
TEST(KeyValueStoreFailure, UnreadableProfileIsNeverOverwrittenFromDefaults) {
    test::TempDir dir;
    const std::string path = makeProfile(dir);
    fs::permissions(path, fs::perms::none);
    {
        test::HonourPermissions asUser;
        LogCapture log;
        eng::KeyValueStore store(path);
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(store.getIntegerForKey("save_gold", 500), 500);
        // The file becomes usable again while the store is open, which is the dangerous moment:
        // the store never saw the real 1234, so writing its 500 now would destroy it. Unlike on a
        // full disk, where the values had been read, the set must keep failing until a new store
        // has read the file.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_FALSE(store.setIntegerForKey("save_gold", 500)) << "a default must not replace the player's gold";
    }
    eng::KeyValueStore again(path);
    EXPECT_EQ(again.getIntegerForKey("save_gold"), 1234);
}

}  // namespace

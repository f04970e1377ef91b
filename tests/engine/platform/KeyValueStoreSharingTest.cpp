// Two copies of the game on one profile, a disk with little room, a file-size limit, a profile of a
// newer format, a kv table of another shape, and writes of what is already stored.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "support/FileFaults.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Notice = eng::KeyValueStore::Notice;
using test::LogCapture;
using test::readAll;

// Counts a key's rows through a connection of its own, so it shows what is committed in the file
// and not what a store remembers. It gives -1 when the query can't run, which no expected count
// matches, so a missing file or table fails the test instead of passing as zero rows.
int rowsOf(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    int rows = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM kv WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) rows = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Both copies live in one process here, so the hold on the profile has to tell two stores apart
// and not merely two processes. The first store keeps the hold for the whole test, and the second
// is opened and closed within that time.
TEST(KeyValueStoreOneWriter, SecondCopyReadsTheProfileButNeverOverwritesTheFirstCopysProgress) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    LogCapture log;
    eng::KeyValueStore first(path);
    ASSERT_TRUE(first.setIntegerForKey("save_gold", 100));
    ASSERT_TRUE(first.setStringForKey("map", "(1001,5)"));
    EXPECT_FALSE(first.isHeldElsewhere());
    {
        eng::KeyValueStore second(path);
        EXPECT_TRUE(second.isHeldElsewhere());
        EXPECT_FALSE(second.canSave());
        EXPECT_EQ(second.getIntegerForKey("save_gold"), 100) << "it plays on the progress as it found it";
        EXPECT_EQ(second.getStringForKey("map"), "(1001,5)");
        // A setter's result tells whether the value was committed, not whether it was taken: this
        // call returns false, yet the getter below gives 999 for the rest of this store's life.
        EXPECT_FALSE(second.setIntegerForKey("save_gold", 999)) << "nothing of the second copy is committed";
        EXPECT_FALSE(second.setStringForKey("map", "(1001,5)(1151,7)"));
        EXPECT_EQ(second.getIntegerForKey("save_gold"), 999) << "its own run goes on with its values";

        ASSERT_TRUE(first.setIntegerForKey("save_gold", 200)) << "the first copy saves on as before";
        ASSERT_TRUE(first.setStringForKey("map", "(1001,5)(1002,9)"));
        // The file now holds 200, but the second copy goes on with its own 999; its reads must not
        // fall back to the file for a key it has set itself.
        EXPECT_EQ(second.getIntegerForKey("save_gold"), 999) << "and changes nothing under the second";

        EXPECT_EQ(second.takeNotice(), Notice::heldElsewhere);
        EXPECT_EQ(second.takeNotice(), Notice::none) << "said once";
        EXPECT_EQ(log.count("another copy"), 1) << "one line names it";
    }  // the second copy ends: it writes nothing on its way out
    // Checked after the second copy is gone, because its closing is the last chance for 999 or its
    // map to reach the file.
    EXPECT_EQ(first.getIntegerForKey("save_gold"), 200);
    EXPECT_EQ(first.getStringForKey("map"), "(1001,5)(1002,9)");
    EXPECT_TRUE(first.setIntegerForKey("save_love", 3)) << "the first copy still holds the profile";
    EXPECT_EQ(first.takeNotice(), Notice::none);
}

TEST(KeyValueStoreOneWriter, ProfilesInMemoryTakeNoLockAndAreEachTheirOwn) {
    test::TempDir dir;
    const fs::path before = fs::current_path();
    // The working folder is switched to an empty one so that any file made from the name
    // ":memory:" would land where the test can see it.
    fs::current_path(dir.path());
    {
        eng::KeyValueStore first(":memory:");
        eng::KeyValueStore second(":memory:");
        first.setIntegerForKey("gold", 1);
        second.setIntegerForKey("gold", 2);
        EXPECT_FALSE(first.isHeldElsewhere());
        EXPECT_FALSE(second.isHeldElsewhere()) << "a second profile in memory is not another copy's";
        EXPECT_EQ(first.getIntegerForKey("gold", 0), 1);
        EXPECT_EQ(second.getIntegerForKey("gold", 0), 2);
    }
    // The answer is kept in a variable so that the working folder, which belongs to the whole
    // process, is put back before anything is reported and before the temporary folder goes out of
    // scope.
    const bool empty = fs::is_empty(dir.path());
    fs::current_path(before);
    EXPECT_TRUE(empty) << "no \":memory:.lock\" left in the working folder";
}

TEST(KeyValueStoreOneWriter, TheProfileIsFreeAgainOnceItsCopyEnds) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    { eng::KeyValueStore(path).setIntegerForKey("save_gold", 5); }
    // The store in the block above was a temporary that ended with its statement, so its hold must
    // be gone by now; a hold that outlived it would make this store read-only.
    eng::KeyValueStore next(path);
    EXPECT_FALSE(next.isHeldElsewhere());
    EXPECT_TRUE(next.setIntegerForKey("save_gold", 6));
    EXPECT_TRUE(next.canSave());
}

// The hook of a build whose own lock (a browser's, between tabs) says another copy holds it.
TEST(KeyValueStoreOneWriter, HeldElsewhereFromOutsideStopsEveryWrite) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    { eng::KeyValueStore(path).setIntegerForKey("save_gold", 40); }
    {
        eng::KeyValueStore store(path);
        // The hold is reported after the store has opened normally and could have saved, so this
        // call has to turn off writing in a running store. Reading goes on: 40 is still found.
        store.setHeldElsewhere();
        EXPECT_TRUE(store.isHeldElsewhere());
        EXPECT_EQ(store.getIntegerForKey("save_gold"), 40);
        EXPECT_FALSE(store.setIntegerForKey("save_gold", 41));
        {
            // A batch commits from its destructor, a different way to the file than the single set
            // above, so it is tried separately. The block ends the batch before the notice is
            // taken.
            eng::KeyValueStore::Batch batch(&store);
            store.setIntegerForKey("save_love", 1);
        }
        EXPECT_EQ(store.takeNotice(), Notice::heldElsewhere);
    }
    eng::KeyValueStore again(path);
    // Only a fresh store can show what reached the file; the blocked one may still remember 41 and
    // save_love.
    EXPECT_EQ(again.getIntegerForKey("save_gold"), 40);
    EXPECT_FALSE(again.hasKey("save_love"));
}

// A run of 300 won levels, each one batch (the records grow by one each time), with no more room
// than 300 KB for any file: the log is kept small, so every win is committed.
TEST(KeyValueStoreSmallDisk, ThreeHundredWinsFitIn300KB) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    std::string map;
    {
        // Declared before the store and so destroyed after it, which keeps the limit object alive
        // while the store closes.
        test::FileSizeLimit room(300 * 1024);
        eng::KeyValueStore store(path);
        ASSERT_TRUE(store.canSave());
        for (int win = 0; win < 300; ++win) {
            // Each win adds 11 characters, such as "(1001,1000)", so the map ends at 3300. The
            // whole string is written every time, which makes 11 * (1 + 2 + ... + 300) = 496650
            // bytes over the run, more than the 307200 allowed; a log that kept every version
            // could not fit.
            map += "(" + std::to_string(1001 + win) + "," + std::to_string(1000 + win * 7) + ")";
            {
                // The inner block ends the batch, and so commits it, before canSave() is asked
                // about this win.
                eng::KeyValueStore::Batch batch(&store);
                store.setStringForKey("map", map);
                store.setIntegerForKey("save_gold", 500 + win * 20);
                store.setIntegerForKey("total_score", win * 2222);
                store.setIntegerForKey("cur_sceneid", 1002 + win);
            }
            ASSERT_TRUE(store.canSave()) << "win " << win << " was not committed";
            ASSERT_LE(fs::file_size(path + "-wal"), 300u * 1024u);
        }
    }
    eng::KeyValueStore again(path);
    EXPECT_EQ(again.getStringForKey("map"), map);
    // The last win has index 299, which gives 500 + 5980 = 6480 gold.
    EXPECT_EQ(again.getIntegerForKey("save_gold"), 500 + 299 * 20);
    EXPECT_EQ(again.getIntegerForKey("total_score"), 299 * 2222);
}

// A write past the process's file-size limit fails like a full disk; it does not end the game.
TEST(KeyValueStoreSmallDiskDeathTest, FileSizeLimitFailsTheWriteInsteadOfKillingTheGame) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    // The statement runs in a child process, so neither the signal setting nor the limit touches
    // the other tests. The signal's default action would end the process, so exit code 0 needs
    // both a store that copes with it and a setter that returns false: 64 KB can't fit in a file
    // held to 16 KB. A save reported as done exits with 3.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 16 * 1024;
            setrlimit(RLIMIT_FSIZE, &limit);
            eng::KeyValueStore store(path);
            store.setIntegerForKey("save_gold", 1);
            const bool saved = store.setStringForKey("map", std::string(64 * 1024, '7'));
            std::exit(saved ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The header's write version above ours: the file is kept byte for byte, read, and never written.
TEST(KeyValueStoreNewerFormat, IsKeptAsItIsReadAndPlayedWithoutSaving) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    { eng::KeyValueStore(path).setIntegerForKey("save_gold", 777); }
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        // Byte 18 of an SQLite header is the write version, and the read version follows it.
        // Changing only the first leaves a file that may be read but not written.
        file.seekp(18);
        file.put(static_cast<char>(3));  // a write version of a later engine; reading stays ours
    }
    // Taken after the header change and before the store opens, so the comparison at the end
    // catches any write by the store, including one made while opening or closing.
    const std::string bytes = readAll(path);
    LogCapture log;
    {
        eng::KeyValueStore store(path);
        EXPECT_TRUE(store.isNewerFormat());
        EXPECT_EQ(store.getMovedAsidePath(), "") << "it is not damage";
        EXPECT_EQ(store.getIntegerForKey("save_gold"), 777);
        EXPECT_FALSE(store.setIntegerForKey("save_gold", 800));
        EXPECT_EQ(store.takeNotice(), Notice::newerFormat);
        EXPECT_EQ(store.takeNotice(), Notice::none);
    }
    EXPECT_EQ(readAll(path), bytes);
    EXPECT_EQ(log.count("newer version"), 1);
    // A copy set aside would also betray that the file had been treated as damaged, even with the
    // original left in place.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

TEST(KeyValueStoreNewerFormat, DamagedProfileMovedAsideIsANoticeOnce) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    // The 15 letters and the zero byte make up the 16-byte signature of an SQLite file, and 200
    // bytes of junk follow. The zero is added as a character because a C string literal would end
    // at it.
    std::ofstream(path, std::ios::binary) << std::string("SQLite format 3") + '\0' + std::string(200, '\x5a');
    LogCapture log;
    eng::KeyValueStore store(path);
    ASSERT_NE(store.getMovedAsidePath(), "");
    EXPECT_EQ(store.takeNotice(), Notice::movedAside);
    EXPECT_EQ(store.takeNotice(), Notice::none);
    EXPECT_TRUE(store.setIntegerForKey("save_gold", 1)) << "the fresh profile saves";
}

// A kv table made without its primary key: every write would add a row while reads found the
// oldest. The store rebuilds it at open with the newest value of each key.
TEST(KeyValueStoreShape, TableWithoutItsPrimaryKeyIsRebuiltKeepingTheNewestValues) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    {
        sqlite3* db = nullptr;
        // The table is made with plain SQLite, so save_gold can have three rows: 10, 20 and 30.
        // The store must keep 30, the one inserted last.
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE kv(key, value);"
                               "INSERT INTO kv VALUES('save_gold', 10);"
                               "INSERT INTO kv VALUES('map', '(1001,1)');"
                               "INSERT INTO kv VALUES('save_gold', 20);"
                               "INSERT INTO kv VALUES('save_gold', 30);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    LogCapture log;
    {
        eng::KeyValueStore store(path);
        EXPECT_EQ(store.getMovedAsidePath(), "");
        EXPECT_EQ(store.getIntegerForKey("save_gold"), 30) << "the newest row";
        EXPECT_EQ(store.getStringForKey("map"), "(1001,1)");
        // Two further writes show that the rebuilt table replaces rows: without a key on the
        // column, 40 and 50 would each add one, and the row count below would not be 1.
        EXPECT_TRUE(store.setIntegerForKey("save_gold", 40));
        EXPECT_TRUE(store.setIntegerForKey("save_gold", 50));
    }
    EXPECT_EQ(log.count("primary key"), 1);
    EXPECT_EQ(rowsOf(path, "save_gold"), 1);
    EXPECT_EQ(eng::KeyValueStore(path).getIntegerForKey("save_gold"), 50);
}

// The table has the right name but neither a key nor a value column, so there is nothing to
// rebuild from, unlike the table in the test above. The file is set aside and a fresh one takes
// its place.
TEST(KeyValueStoreShape, TableWithoutAValueColumnIsNotOursAndIsMovedAside) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE kv(name TEXT PRIMARY KEY, data)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    eng::KeyValueStore store(path);
    EXPECT_NE(store.getMovedAsidePath(), "");
    EXPECT_TRUE(store.setIntegerForKey("save_gold", 1));
    EXPECT_EQ(store.getIntegerForKey("save_gold"), 1);
}

// A value the file already holds is not committed again: no log write, no disk sync.
TEST(KeyValueStoreWrites, WritingWhatIsStoredCommitsNothing) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    const std::string report = dir / "commits.txt";
    eng::KeyValueStore store(path);
    ASSERT_TRUE(store.setIntegerForKey("cur_refresh_time", 0));
    ASSERT_TRUE(store.setFloatForKey("backmusic", 0.5f));
    store.waitForDiskSync();
    // The count is taken after waiting, or a sync still under way from the two sets above would be
    // counted later as one of the loop's.
    const std::size_t syncs = store.getDiskSyncCount();
    store.reportCommitsTo(report);
    for (int tick = 0; tick < 60; ++tick) {
        EXPECT_TRUE(store.setIntegerForKey("cur_refresh_time", 0));
        // The stored 0 equals what a reader might take for a missing number, so the store must
        // tell an absent key from a zero: the first tick has to add the row, and the other 59 must
        // not.
        store.setIntegerForKey("last_refresh_time", 0);  // new the first time only
        EXPECT_TRUE(store.setFloatForKey("backmusic", 0.5f));
        // Deleting an absent key counts as success and changes nothing, so it must not commit
        // either.
        EXPECT_TRUE(store.deleteValueForKey("never_there"));
    }
    store.waitForDiskSync();
    // The loop makes 240 calls, and just one of them alters the file.
    EXPECT_EQ(store.getDiskSyncCount(), syncs + 1) << "one commit: the first last_refresh_time";
    EXPECT_EQ(rowsOf(path, "last_refresh_time"), 1);
    ASSERT_TRUE(store.setIntegerForKey("cur_refresh_time", 1)) << "a change is written as before";
    store.waitForDiskSync();
    EXPECT_EQ(store.getDiskSyncCount(), syncs + 2);
    store.reportCommitsTo("");
    std::string lines = readAll(report);
    // backmusic was stored before reporting began and was only repeated since, so its name may
    // appear only if a repeat was committed.
    EXPECT_EQ(lines.find("backmusic"), std::string::npos) << lines;
}

}  // namespace

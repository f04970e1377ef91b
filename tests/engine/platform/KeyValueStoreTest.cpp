/*
 * Checks the store's everyday promises: when values are committed and synced, what comes back
 * after a reopen, and what happens to a file or folder that can't be used. Most tests write
 * through one store and read through another on the same path, because a store can answer from
 * values that never reached the file. Stores opened beside a live one serve only as readers here.
 * Block scopes matter throughout, since a batch commits and a store closes when its block ends.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using test::LogCapture;
using test::readAll;

// Batches nest, and only the end of the outermost one commits. Gold is 100 in the file before the
// batch, 150 inside it, and must stay 100 for everyone else until the outer block closes.
TEST(KeyValueStore, ABatchCommitsItsValuesTogetherWhenItEnds) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    eng::KeyValueStore store(path);
    ASSERT_TRUE(store.isPersistent());
    ASSERT_TRUE(store.setIntegerForKey("save_gold", 100));
    {
        eng::KeyValueStore::Batch outer(&store);
        EXPECT_TRUE(store.isInBatch());
        EXPECT_TRUE(store.setIntegerForKey("save_gold", 150));
        {
            eng::KeyValueStore::Batch inner(&store);
            EXPECT_TRUE(store.setIntegerForKey("save_exp", 42));
            // Deleting a key that was never stored succeeds, so it can't spoil the batch around
            // it.
            EXPECT_TRUE(store.deleteValueForKey("nothing"));
        }
        EXPECT_EQ(store.getIntegerForKey("save_gold"), 150) << "the batch reads its own values";
        // Another connection sees nothing yet: the inner batch did not commit on its own.
        eng::KeyValueStore other(path);
        // This reader is declared after the outer batch, so it is closed before that batch commits
        // and holds nothing open across the commit.
        EXPECT_EQ(other.getIntegerForKey("save_gold"), 100);
        EXPECT_FALSE(other.hasKey("save_exp"));
    }
    EXPECT_FALSE(store.isInBatch());
    eng::KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getIntegerForKey("save_gold"), 150);
    EXPECT_EQ(reopened.getIntegerForKey("save_exp"), 42);
    // Without a batch each set commits at once again (a copy opened after it finds it).
    EXPECT_TRUE(store.setIntegerForKey("save_gold", 175));
    EXPECT_EQ(eng::KeyValueStore(path).getIntegerForKey("save_gold"), 175);
}

// A commit returns once its log is written; the disk sync follows on the sync thread, one per
// commit (a batch is one), and the file's log is what it syncs.
TEST(KeyValueStore, EachCommitIsSyncedToTheDiskAfterItReturns) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    eng::KeyValueStore store(path);
    ASSERT_TRUE(store.isPersistent());
    // Opening a store and creating its table must not count as a sync, or the exact counts below
    // would be off by that much.
    EXPECT_EQ(store.getDiskSyncCount(), 0u) << "nothing written, nothing to sync";
    ASSERT_TRUE(store.setIntegerForKey("save_gold", 100));
    // The sync runs on another thread, so the count is certain only after this wait.
    store.waitForDiskSync();
    EXPECT_EQ(store.getDiskSyncCount(), 1u);
    EXPECT_TRUE(fs::exists(path + "-wal")) << "the log the sync is for";
    {
        eng::KeyValueStore::Batch batch(&store);
        // The five sets go to one key, so the commit carries only the last value, 4, and adds one
        // to the count instead of five.
        for (int i = 0; i < 5; ++i) store.setIntegerForKey("save_exp", i);
        // The wait has to return even though the batch is still open: values not yet committed are
        // not pending syncs.
        store.waitForDiskSync();
        EXPECT_EQ(store.getDiskSyncCount(), 1u) << "nothing commits inside a batch";
    }
    store.waitForDiskSync();
    EXPECT_EQ(store.getDiskSyncCount(), 2u) << "the batch's one commit";
    // Another connection reads the commits at once, synced or not.
    eng::KeyValueStore other(path);
    EXPECT_EQ(other.getIntegerForKey("save_exp"), 4);
}

TEST(KeyValueStore, ValuesOfEveryTypeSurviveReopen) {
    test::TempDir dir;
    // The test never makes these two folders; the store has to create them before it can open the
    // file.
    const std::string path = dir / "nested/folder/profile.db";
    // The apostrophe would end a literal if the value were pasted into the SQL text, so this
    // passes only when values are kept apart from the statement. The newline and the three-byte
    // character must survive as well.
    const std::string tricky = "it's \"(1001,350)\"; DROP TABLE kv; --\n\xe4\xb8\xad";
    {
        eng::KeyValueStore store(path);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_TRUE(store.setIntegerForKey("save_gold", 750));
        EXPECT_TRUE(store.setIntegerForKey("negative", std::numeric_limits<int>::min()));
        EXPECT_TRUE(store.setFloatForKey("backmusic", 0.35f));
        EXPECT_TRUE(store.setDoubleForKey("precise", 1.0 / 3.0));
        EXPECT_TRUE(store.setBoolForKey("save_sign_reward", true));
        EXPECT_TRUE(store.setBoolForKey("off", false));
        EXPECT_TRUE(store.setStringForKey("map", tricky));
        EXPECT_TRUE(store.setStringForKey("empty", ""));
        EXPECT_TRUE(store.setIntegerForKey("overwritten", 1));
        EXPECT_TRUE(store.setIntegerForKey("overwritten", 2));
        EXPECT_TRUE(store.setIntegerForKey("gone", 9));
        EXPECT_TRUE(store.deleteValueForKey("gone"));
    }
    eng::KeyValueStore store(path);
    EXPECT_EQ(store.getIntegerForKey("save_gold", 500), 750);
    EXPECT_EQ(store.getIntegerForKey("negative", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(store.getFloatForKey("backmusic", 1.0f), 0.35f);
    // Compared exactly, with no tolerance: a third has no short decimal form, so storing it as
    // text with a few digits would fail here.
    EXPECT_EQ(store.getDoubleForKey("precise"), 1.0 / 3.0);
    EXPECT_TRUE(store.getBoolForKey("save_sign_reward", false));
    // The default is the opposite of the stored value, so a lookup that missed the key would show.
    EXPECT_FALSE(store.getBoolForKey("off", true));
    EXPECT_EQ(store.getStringForKey("map"), tricky);
    // An empty string is a stored value, not a missing one, so the default must not replace it.
    EXPECT_EQ(store.getStringForKey("empty", "default"), "");
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_EQ(store.getIntegerForKey("overwritten"), 2);
    EXPECT_FALSE(store.hasKey("gone"));
    EXPECT_EQ(store.getIntegerForKey("gone", -4), -4);
    EXPECT_EQ(store.getStringForKey("missing", "fallback"), "fallback");
    EXPECT_EQ(store.getFloatForKey("missing", 1.0f), 1.0f);
    EXPECT_TRUE(store.getBoolForKey("missing", true));
    EXPECT_EQ(store.getMovedAsidePath(), "");
}

TEST(KeyValueStore, DatabaseIsInWalModeWithFullSync) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    eng::KeyValueStore store(path);
    store.setIntegerForKey("save_love", 3);

    // A second, independent connection sees the committed value while the store is still open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // SQLite records WAL mode in the file itself, so a connection that sets nothing still reports
    // the mode the store chose.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'save_love'", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 3);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// A few ways a profile file goes bad on a phone: torn writes, a stray file, a folder in its place.
TEST(KeyValueStore, DamagedDatabaseIsMovedAsideAndTheStoreStartsFresh) {
    // Each case gets a folder and a healthy database of its own, then one kind of damage after the
    // store has closed. The functions capture nothing, which lets them convert to the plain
    // function pointer.
    struct Case {
        const char* what;
        void (*damage)(const std::string& path);
    } cases[] = {
        {"not a database", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(5000, 'Z'); }},
        {"header overwritten",
         [](const std::string& p) {
             // Opening for both reading and writing keeps the rest of the file; an output stream
             // alone would empty it first.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.write("garbage garbage!", 16);
         }},
        {"table page overwritten",
         [](const std::string& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // Damage from byte 4096 on leaves the header whole, so looking at the start of the
             // file is not enough to notice it.
             f.seekp(4096);
             std::string junk(4096, '\x5a');
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
        {"cut short",
         [](const std::string& p) { fs::resize_file(p, 100); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = dir / "profile.db";
        {
            eng::KeyValueStore store(path);
            for (int i = 0; i < 50; ++i) store.setStringForKey("key" + std::to_string(i), std::string(100, 'a'));
        }
        // A log left behind could bring back pages over the damage, so the case is fair only if
        // closing the store removed it.
        ASSERT_FALSE(fs::exists(path + "-wal"));
        c.damage(path);
        // Copied before the store opens, as afterwards a fresh database stands at this path.
        const std::string damagedBytes = readAll(path);

        LogCapture log;
        eng::KeyValueStore store(path);
        EXPECT_TRUE(store.isPersistent());
        ASSERT_NE(store.getMovedAsidePath(), "");
        // The damaged file stays in the profile's own folder, where it can be found again.
        EXPECT_EQ(fs::path(store.getMovedAsidePath()).parent_path(), fs::path(path).parent_path());
        EXPECT_EQ(readAll(store.getMovedAsidePath()), damagedBytes) << "the damaged file is kept untouched";
        // Exactly one line per damaged open, so the message is neither lost nor repeated.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("moved aside"), std::string::npos) << log.lines[0];

        EXPECT_FALSE(store.hasKey("key1"));
        EXPECT_TRUE(store.setIntegerForKey("save_gold", 42));
        eng::KeyValueStore again(path);
        EXPECT_EQ(again.getIntegerForKey("save_gold"), 42);
        // The replacement is itself a sound database: opening it again sets nothing aside.
        EXPECT_EQ(again.getMovedAsidePath(), "");
    }
}

TEST(KeyValueStore, SecondDamageIsMovedAsideWithoutOverwritingTheFirst) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    LogCapture log;
    std::ofstream(path) << "first broken";
    // The store is a temporary that closes at the end of the statement, leaving a fresh database
    // at the path; it is removed next to make room for the second stray file.
    std::string first = eng::KeyValueStore(path).getMovedAsidePath();
    fs::remove(path);
    std::ofstream(path) << "second broken";
    std::string second = eng::KeyValueStore(path).getMovedAsidePath();
    ASSERT_NE(first, "");
    ASSERT_NE(second, "");
    // The two files are set aside from the same path within moments of each other, so a name built
    // only from the path, or from the path and a coarse clock, would collide and lose the first.
    EXPECT_NE(first, second);
    EXPECT_EQ(readAll(first), "first broken");
    EXPECT_EQ(readAll(second), "second broken");
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(KeyValueStore, UnusableFolderFallsBackToMemoryWithoutCrashing) {
    test::TempDir dir;
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    LogCapture log;
    // "blocker" is a plain file, so no folder of that name can be made and the database can't be
    // opened. The store then runs in memory: setters return false but getters still give the new
    // values.
    eng::KeyValueStore store(dir / "blocker/profile.db");
    EXPECT_FALSE(store.isPersistent());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("memory"), std::string::npos) << log.lines[0];
    EXPECT_FALSE(store.canSave());
    EXPECT_FALSE(store.setIntegerForKey("save_gold", 9)) << "kept in memory, not committed";
    EXPECT_EQ(store.getIntegerForKey("save_gold"), 9);
    EXPECT_EQ(log.lines.size(), 1u) << "one line for the whole run";
    EXPECT_EQ(readAll(dir / "blocker"), "a file where a folder should be");
}

TEST(KeyValueStore, DefaultPathIsInTheUserDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned; afterwards the
    // pointer only tells whether the variable was set at all, which an empty copy could not.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/data/me", 1);
    // A check that doesn't stop the test, so the variable is restored even when it fails; the next
    // test depends on the original value.
    EXPECT_EQ(eng::KeyValueStore::defaultPath(), "/data/me/orbela/profile.db");
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

// A test program's profile is never the player's, nor one that an earlier run or a test program
// running beside it wrote: it lives in a folder of this run inside the build.
TEST(KeyValueStore, ATestRunsProfileLivesInAFolderOfItsOwnRun) {
    const std::string run = std::string(ORBELA_TEST_DATA_HOME) + "/run-" + std::to_string(getpid()) + "/";
    const std::string path = eng::KeyValueStore::defaultPath();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The slash that ends the run folder's name keeps run-12 from matching run-123.
    EXPECT_EQ(path.rfind(run, 0), 0u) << path;
    EXPECT_TRUE(fs::is_directory(run));
}

}  // namespace

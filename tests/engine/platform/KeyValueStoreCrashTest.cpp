/*
 * Kills a writing process thirty times at random moments and checks after each kill that the
 * database is sound and still holds every value a writer had reported. A forked child commits
 * numbered values and sends each number through a pipe once its writes return; the parent waits
 * for the first number, kills the child, reaps it and drains the pipe. All rounds share one file,
 * and each new writer starts one past the last number found there.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Random.h"
#include "engine/platform/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

// Writes values from `first` on, forever, and reports each acknowledged one over the pipe.
[[noreturn]] void writeUntilKilled(const std::string& path, int first, int ackFd) {
    eng::KeyValueStore store(path);
    for (int i = first;; ++i) {
        // The numbered value goes in before "last", so "last" never names a number whose value is
        // missing.
        bool ok = store.setIntegerForKey("n" + std::to_string(i), i * 7) &&
                  store.setStringForKey("last", std::to_string(i));
        // _exit skips the exit handlers the child inherited from the test process; the parent sees
        // a normal exit and fails the round.
        if (!ok) _exit(3);
        int32_t ack = i;
        if (write(ackFd, &ack, sizeof ack) != sizeof ack) _exit(4);
    }
}

// Opens without the create flag, so a missing file gives "cannot open" instead of a new, empty and
// sound database.
std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

TEST(KeyValueStoreCrash, KilledWriterNeverLosesAnAcknowledgedValue) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    std::mt19937 random(20261223);
    auto pauseUs = [](std::mt19937& r) { return eng::randomIntIn(r, 0, 30000); };
    int next = 0;
    std::vector<int32_t> everAcked;

    for (int kill = 0; kill < 30; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(path, next, fds[1]);
        }
        // The parent drops its own write end, or the draining loop below would never see the end
        // of the pipe and would block.
        close(fds[1]);
        // Wait for the first acknowledged write, so every round kills a writer mid-stream
        // however slow the disk is today; then kill it at a random moment.
        std::vector<int32_t> acked;
        int32_t value;
        pollfd ready{fds[0], POLLIN, 0};
        ASSERT_EQ(poll(&ready, 1, 20000), 1) << "the writer acknowledged nothing within 20 s";
        ASSERT_EQ(read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
        acked.push_back(value);
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";

        while (read(fds[0], &value, sizeof value) == sizeof value) acked.push_back(value);
        close(fds[0]);

        EXPECT_EQ(integrityCheck(path), "ok");
        eng::KeyValueStore store(path);
        ASSERT_TRUE(store.isPersistent());
        ASSERT_EQ(store.getMovedAsidePath(), "");
        everAcked.insert(everAcked.end(), acked.begin(), acked.end());
        // Every value any writer so far reported written is there.
        for (int32_t i : everAcked) ASSERT_EQ(store.getIntegerForKey("n" + std::to_string(i), -1), i * 7);
        // The write in flight at the kill may or may not have landed, but nothing beyond it.
        int lastAcked = acked.empty() ? next - 1 : acked.back();
        int last = std::stoi(store.getStringForKey("last", "-1"));
        // With 41 as the last number received, the file may say 41 or 42, and n43 must not exist.
        EXPECT_GE(last, lastAcked);
        EXPECT_LE(last, lastAcked + 1);
        EXPECT_FALSE(store.hasKey("n" + std::to_string(lastAcked + 2)));
        next = last + 1;
    }
    EXPECT_GE(everAcked.size(), 30u) << "the writers hardly wrote; the kills proved little";
}

}  // namespace

/*
 * Damages one healthy database in sixty seeded ways, cycling through scribbled bytes, a cut and a
 * page of noise, and opens a store on each result. Whatever the damage, the store must be
 * persistent, survive reads and take a new value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/base/Random.h"
#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

// Random torn and scribbled files: opening never crashes, and the store it gives keeps what it is told.
TEST(KeyValueStoreDamage, RandomDamageNeverCrashesAndLeavesAWorkingStore) {
    test::TempDir dir;
    const std::string path = dir / "profile.db";
    {
        eng::KeyValueStore store(path);
        for (int i = 0; i < 400; ++i) store.setStringForKey("k" + std::to_string(i), std::string(i % 97, 'v'));
    }
    // Read only after the store above has closed, so the copied bytes are those of a finished
    // file.
    std::string pristine;
    {
        std::ifstream in(path, std::ios::binary);
        pristine.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(pristine.size(), 8192u);

    eng::setLogSink([](const std::string&) {});
    std::mt19937 random(7);
    int movedAside = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string bytes = pristine;
        auto at = [&bytes](std::mt19937& r) { return eng::randomBelow(r, std::uint32_t(bytes.size())); };
        switch (round % 3) {
            case 0:  // a few scribbled bytes
                for (int i = 0; i < 1 + round % 7; ++i) bytes[at(random)] = static_cast<char>(random());
                break;
            case 1:  // a torn write: the file ends early
                bytes.resize(at(random));
                break;
            case 2: {  // a whole page of noise
                // Rounds down to a page start: offset 10000 gives 10000 / 4096 * 4096 = 8192.
                size_t page = at(random) / 4096 * 4096;
                for (size_t i = page; i < std::min(bytes.size(), page + 4096); ++i) bytes[i] = static_cast<char>(random());
                break;
            }
        }
        // Clears the previous round's side files too, so no old log can be applied to the new
        // bytes.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry);
        std::ofstream(path, std::ios::binary) << bytes;

        eng::KeyValueStore store(path);
        ASSERT_TRUE(store.isPersistent());
        if (!store.getMovedAsidePath().empty()) ++movedAside;
        // The results go unchecked, since damage may have changed or removed these values.
        for (int i = 0; i < 400; i += 13) store.getStringForKey("k" + std::to_string(i));
        EXPECT_TRUE(store.setIntegerForKey("after", round));
        EXPECT_EQ(store.getIntegerForKey("after", -1), round);
    }
    eng::setLogSink(nullptr);
    EXPECT_GT(movedAside, 10);
}

}  // namespace

// Damaged path files and tables: random changes to valid data must never crash or read outside
// the data (the asan build checks the reads), and whatever is accepted stays within the file.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "engine/base/Log.h"
#include "game/chain/PathFile.h"
#include "game/data/swCsvMgr.h"

namespace {

// The two overlaps cover three steps and one, so the written file holds lists of different lengths
// for the damage to hit.
PathData smallPath() {
    PathData path;
    path.hasMapData = true;
    for (int i = 0; i < 12; ++i) path.steps.push_back({{2.0f * i, 100}, {1, 0}});
    path.overlaps.push_back({"temp/a.png", {10, 10}, 0, 0, {1, 2, 3}});
    path.overlaps.push_back({"temp/b.png", {20, 10}, 0, 45, {5}});
    return path;
}

// Rounds start from a fresh copy of the seed, so damage does not pile up, and the fixed generator
// seed repeats the same damage on each run. The resize can only shorten, as its length is drawn
// from 0 to the current size. The seed must not be empty, or the first overwrite would take a
// remainder by zero.
template <class Check>
void mutateMany(std::vector<uint8_t> seed, int rounds, Check check) {
    std::mt19937 rng(20261223);
    for (int r = 0; r < rounds; ++r) {
        std::vector<uint8_t> bytes = seed;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 3) {
                case 0: bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng()); break;
                case 1: bytes.resize(rng() % (bytes.size() + 1)); break;
                case 2: bytes.insert(bytes.begin() + static_cast<long>(rng() % (bytes.size() + 1)), static_cast<uint8_t>(rng())); break;
            }
            // A cut to length 0 would make a later overwrite in this round take a remainder by
            // zero, so one byte is put back.
            if (bytes.empty()) bytes.push_back(0);
        }
        // An exact-size copy, so any read past the end is outside the allocation.
        auto exact = std::make_unique<uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), exact.get());
        check(exact.get(), bytes.size());
    }
}

TEST(PathFuzz, DamagedBinaryFilesNeverReadOutside) {
    std::vector<uint8_t> seed;
    std::string error;
    ASSERT_TRUE(writePathBinary(smallPath(), seed, error));
    int accepted = 0;
    mutateMany(seed, 3000, [&](const uint8_t* data, std::size_t size) {
        PathData path;
        std::string why;
        if (readPathBinary(data, size, path, why)) {
            ++accepted;
            // These bounds catch a damaged count that yields more entries than the file has bytes
            // for. For the undamaged seed they come to 12 * 8 = 96 for the steps and 52 + 48 = 100
            // for the overlaps.
            EXPECT_LE(path.steps.size() * 8, size);
            std::size_t covered = 0;
            for (const auto& o : path.overlaps) covered += 46 + 2 * o.coveredSteps.size();
            EXPECT_LE(covered, size);
        } else {
            EXPECT_FALSE(why.empty());
        }
    });
    // If no damaged file were accepted, the size bounds above would never have run and the test
    // would prove nothing about them.
    EXPECT_GT(accepted, 0);
}

TEST(PathFuzz, DamagedPropertyListsAreReadOrRefused) {
    std::string xml = writePathXml(smallPath());
    mutateMany({xml.begin(), xml.end()}, 2000, [](const uint8_t* data, std::size_t size) {
        PathData path;
        std::string why;
        if (!readPathXml(std::string(reinterpret_cast<const char*>(data), size), path, why)) {
            EXPECT_FALSE(why.empty());
        }
    });
}

TEST(CsvFuzz, DamagedTablesLoadWithoutReadingOutside) {
    std::string csv = "h\nh\n1001,1,btn.png,1|2,a.dat|b.xml,1|2|3|4,bk.jpg,,60,12,1.5,3,1,2,3,4,5,6,7,8,9,10,5,"
                      "Ui/a.csb,1,1,level_1\r\n1002,2,,,a.dat,,,,1,1,1,1,1,1,1,1,1,1,1,1,1,1,3,,1,0,e\n";
    eng::setLogSink([](const std::string&) {});
    mutateMany({csv.begin(), csv.end()}, 2000, [](const uint8_t* data, std::size_t size) {
        // The reader refuses every file, so the section table can only be filled by the
        // LoadCsvData call below.
        swCsvMgr mgr([](const std::string&, bool& ok) {
            ok = false;
            return std::vector<uint8_t>();
        });
        mgr.LoadCsvData("section", data, size);
        // A section row has 27 columns, so 26 commas and a line end: at least 27 bytes for a
        // record.
        EXPECT_LE(mgr.GetCsvSection()->GetAll().size(), 2u + size / 27);
    });
    eng::setLogSink(nullptr);
}

}  // namespace

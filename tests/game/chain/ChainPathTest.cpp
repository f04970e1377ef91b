// A chain made from a path file read through the engine's files, and the cover test of its overlaps.
#include "ChainHarness.h"
#include "engine/platform/FileUtils.h"
#include "game/chain/OverlapRect.h"
#include "game/chain/PathFile.h"
#include "support/TempDir.h"

namespace chaintest {
namespace {

class ChainPath : public ChainTest {
protected:
    void SetUp() override {
        ChainTest::SetUp();
        files = eng::Director::getInstance()->getFileUtils();
        savedRoot = files->getAssetRoot();
        files->setAssetRoot(dir.path());
    }
    void TearDown() override {
        files->setAssetRoot(savedRoot);
        ChainTest::TearDown();
    }
    PathData line(int steps) const {
        PathData p;
        p.hasMapData = true;
        for (int i = 0; i < steps; ++i) p.steps.push_back({eng::Vec2(2.0f * i, 360), eng::Vec2(1, 0)});
        return p;
    }
    void writeBoth(const std::string& base, const PathData& p) {
        std::vector<uint8_t> bin;
        std::string error;
        ASSERT_TRUE(writePathBinary(p, bin, error)) << error;
        dir.write(base + ".dat", std::string(bin.begin(), bin.end()));
        dir.write(base + ".xml", writePathXml(p));
    }

    test::TempDir dir;
    eng::FileUtils* files = nullptr;
    std::string savedRoot;
};

TEST_F(ChainPath, BothFormatsGiveTheSameChain) {
    writeBoth("map/line", line(600));
    for (const char* name : {"map/line.dat", "map/line.xml"}) {
        GameLine* chainLine = GameLine::createWithTable(name, 1001, 30, 10, 40, table());
        ASSERT_NE(chainLine, nullptr) << name;
        EXPECT_EQ(chainLine->stepCount(), 600) << name;
        EXPECT_EQ(chainLine->mapData->getPos(599), eng::Vec2(1198, 360)) << name;
        EXPECT_EQ(chainLine->isInOverlap(10), 0) << name;
    }
}

TEST_F(ChainPath, FilesThatCannotRunAreRefused) {
    dir.write("map/empty.dat", "");
    writeBoth("map/ok", line(100));
    std::vector<std::string> lines;
    eng::setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    for (const char* name : {"map/missing.dat", "map/empty.dat", "map/ok.txt", "map/ok", "map.d/ok.dat"})
        EXPECT_EQ(GameLine::createWithTable(name, 1001, 30, 10, 40, table()), nullptr) << name;
    eng::setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 5u);
}

TEST_F(ChainPath, LevelWithoutARecordDoesNotOpen) {
    writeBoth("map/ok", line(100));
    std::vector<std::string> lines;
    eng::setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(GameLine::create("map/ok.dat", 999999, 30, 10, 40), nullptr);
    eng::setLogSink(nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("999999"), std::string::npos) << lines.back();
}

}  // namespace
}  // namespace chaintest

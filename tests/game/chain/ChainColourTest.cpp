// Colour runs of a chain's dealt balls, and the level data a chain refuses.
#include "ChainHarness.h"

namespace chaintest {
namespace {

using ChainColour = ChainTest;

// Lengths of the runs of equal colour in the first `count` balls dealt.
std::vector<int> runLengths(GameLine* line, int count, std::vector<int>* colours = nullptr) {
    // Deals the balls and opens a run at each change of colour. Colours 2, 2, 5, 5, 5, 1 make runs
    // of 2, 3 and 1, and {2, 3} is returned. The colours list keeps the cut run's colour too, so
    // it is one longer than the result. The count must be at least 1, or there is no last run to
    // drop.
    std::vector<int> runs;
    // No ball has this colour, so the first one opens a run.
    int last = -1;
    for (int i = 0; i < count; ++i) {
        eng::RefPtr<Ball> b(line->getRandomBall());
        if (b->type != last) {
            runs.push_back(0);
            if (colours) colours->push_back(b->type);
            last = b->type;
        }
        ++runs.back();
    }
    runs.pop_back();  // the last run may be cut short
    return runs;
}

TEST_F(ChainColour, RunLengthsFollowTheWeights) {
    // A weight at index i is for runs of i + 1 balls, so index 2 alone gives only threes.
    GameLine* threes = chain(straightPath(500), 50, 20, 50, table({0, 0, 5, 0, 0, 0, 0, 0, 0, 0}, 5));
    for (int len : runLengths(threes, 600)) ASSERT_EQ(len, 3);

    GameLine* oneOrTen = chain(straightPath(500), 50, 20, 50, table({1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 5));
    // Runs average 5.5 balls, so 5000 balls give about 900 runs, enough for the share of ones to
    // settle within 0.05. The share is of runs; counted by balls it would be near 1 in 11.
    const std::vector<int> runs = runLengths(oneOrTen, 5000);
    int ones = 0;
    for (int len : runs) {
        ASSERT_TRUE(len == 1 || len == 10) << len;
        ones += len == 1;
    }
    EXPECT_NEAR(static_cast<double>(ones) / static_cast<double>(runs.size()), 0.5, 0.05);
}

TEST_F(ChainColour, NextRunNeverRepeatsTheColourAndTwoColoursAlternate) {
    GameLine* two = chain(straightPath(500), 50, 20, 50, table({1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 2));
    std::vector<int> colours;
    runLengths(two, 400, &colours);
    for (std::size_t i = 1; i < colours.size(); ++i) ASSERT_NE(colours[i], colours[i - 1]);
    for (int c : colours) ASSERT_TRUE(c == 1 || c == 2);

    // Single-ball runs give the most colour changes for 700 balls, so all seven colours have ample
    // chance to appear.
    GameLine* seven = chain(straightPath(500), 50, 20, 50, table({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 7));
    std::vector<int> seen;
    runLengths(seven, 700, &seen);
    for (std::size_t i = 1; i < seen.size(); ++i) ASSERT_NE(seen[i], seen[i - 1]);
    for (int c = 1; c <= 7; ++c) EXPECT_NE(std::count(seen.begin(), seen.end(), c), 0) << c;
}

TEST_F(ChainColour, StartKeepsTheLastColourButBeginsAFreshRun) {
    // Only runs of ten are possible, so one ball leaves nine to come. If start() did not drop
    // them, the next ball would repeat the colour.
    GameLine* line = chain(straightPath(500), 50, 20, 50, table({0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, 3));
    eng::RefPtr<Ball> first(line->getRandomBall());
    line->start();
    EXPECT_EQ(line->runLength, 0);
    EXPECT_EQ(line->lastColour, first->type);
    eng::RefPtr<Ball> next(line->getRandomBall());
    EXPECT_NE(next->type, first->type);
}

TEST_F(ChainColour, LevelDataThatCannotRunIsRefusedWithOneLine) {
    struct Case {
        std::string name;
        GameLine::RunTable t;
        int rollInCount;
    };
    // In 32 bits 5 + 0xffffffff wraps round to 4, so the total alone would not give the negative
    // weight away.
    const std::vector<Case> cases = {
        {"all weights 0", table({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4), 20},
        {"one colour", table({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1), 20},
        {"no colour", table({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0), 20},
        {"negative weight", table({5, 0xffffffffu, 0, 0, 0, 0, 0, 0, 0, 0}, 3), 20},
        {"no roll-in", table(), 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        eng::setLogSink([&lines](const std::string& l) { lines.push_back(l); });
        GameLine* line = GameLine::createWithPath(straightPath(500), 1001, 50, c.rollInCount, 50, c.t);
        // Taken off before the checks: a failed ASSERT leaves the test, and the sink must not
        // outlive the list it writes to.
        eng::setLogSink(nullptr);
        EXPECT_EQ(line, nullptr) << c.name;
        // Must stop here on failure, as the next line reads lines[0].
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find("1001"), std::string::npos) << lines[0];
    }
    std::vector<std::string> lines;
    eng::setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    // An empty path, then three table names that load nothing; one line each makes four.
    EXPECT_EQ(GameLine::createWithPath(MapData::create(), 1001, 50, 20, 50, table()), nullptr);
    EXPECT_EQ(GameLine::createWithTable("paths/none.dat", 1001, 50, 20, 50, table()), nullptr);
    EXPECT_EQ(GameLine::createWithTable("paths/none.txt", 1001, 50, 20, 50, table()), nullptr);
    EXPECT_EQ(GameLine::createWithTable("paths/none", 1001, 50, 20, 50, table()), nullptr);
    eng::setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 4u);
}

}  // namespace
}  // namespace chaintest

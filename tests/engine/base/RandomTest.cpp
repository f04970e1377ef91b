#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/base/Random.h"

namespace {

// The first values of every mapping from seed 1. A build with another standard library or compiler
// must give exactly these, or a seed and a touch script play another game there.
TEST(RandomMapping, FirstValuesFromSeedOneArePinned) {
    std::mt19937 e(1);
    // The engine itself is standard: its first numbers are the same in every library.
    EXPECT_EQ(e(), 1791095845u);
    EXPECT_EQ(e(), 4282876139u);

    e.seed(1);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(eng::randomIntIn(e, 0, 5));
    EXPECT_EQ(ints, (std::vector<int>{1, 5, 0, 2, 1, 1, 5, 5}));

    e.seed(1);
    std::vector<std::uint32_t> u32s;
    for (int i = 0; i < 8; ++i) u32s.push_back(eng::randomU32In(e, 0, 1000));
    EXPECT_EQ(u32s, (std::vector<std::uint32_t>{539, 542, 445, 66, 773, 573, 280, 782}));

    e.seed(1);
    const float units[] = {0.41702199f, 0.997184753f, 0.720324457f, 0.932557344f, 0.000114321709f, 0.128124416f};
    for (float want : units) EXPECT_EQ(eng::randomUnit(e), want);

    e.seed(1);
    const float reals[] = {0.336175919f, 4.97747803f, 2.76259565f, 4.46045876f, -2.99908543f, -1.97500467f};
    for (float want : reals) EXPECT_EQ(eng::randomFloatIn(e, -3.0f, 5.0f), want);

    e.seed(1);
    const float normals[] = {0.156065583f, -0.568039834f, -0.8062886f, -1.20004404f,
                             -1.18775177f, -0.153466463f, 0.133857429f, -0.753186226f};
    for (float want : normals) EXPECT_EQ(eng::randomNormal(e), want);
}

// Each mapping worked out from the raw numbers of a copy of the engine.
TEST(RandomMapping, FollowsFromTheRawNumbers) {
    for (std::uint32_t seed : {1u, 7u, 20270105u}) {
        std::mt19937 e(seed), raw(seed);
        // A span that divides 2^32 never throws a number away: the number modulo the span.
        for (int i = 0; i < 50; ++i) ASSERT_EQ(eng::randomBelow(e, 1u << 20), raw() % (1u << 20));
        // Span 3 * 2^30: the top quarter of the numbers is thrown away, the rest taken as they are.
        const std::uint32_t span = 3u << 30;
        for (int i = 0; i < 50; ++i) {
            std::uint32_t r = raw();
            while (r >= span) r = raw();
            ASSERT_EQ(eng::randomBelow(e, span), r);
        }
        // The whole int range is the number itself, shifted; an empty range draws nothing.
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(std::int64_t(eng::randomIntIn(e, INT32_MIN, INT32_MAX)), std::int64_t(raw()) + INT32_MIN);
        EXPECT_EQ(eng::randomIntIn(e, 4, 4), 4);
        EXPECT_EQ(eng::randomIntIn(e, 9, 2), 9);
        EXPECT_EQ(eng::randomU32In(e, 0, 0xffffffffu), raw());
        EXPECT_EQ(eng::randomU32In(e, 10, 10), 10u);
        // A real takes the top 24 bits of one number.
        for (int i = 0; i < 20; ++i) ASSERT_EQ(eng::randomUnit(e), float(raw() >> 8) / 16777216.0f);
        EXPECT_EQ(e(), raw()) << "every mapping drew as many numbers as worked out";
    }
}

TEST(RandomMapping, IntegersAreEvenOverTheirRange) {
    std::mt19937 e(3);
    std::vector<int> counts(7, 0);
    const int draws = 70000;
    for (int i = 0; i < draws; ++i) {
        const int v = eng::randomIntIn(e, -3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        ++counts[v + 3];
    }
    // 10000 each, deviation about 93: five deviations either way.
    for (int c : counts) EXPECT_NEAR(c, draws / 7, 470);
}

TEST(RandomMapping, NormalHasMeanZeroAndDeviationOne) {
    std::mt19937 e(11);
    const int draws = 200000;
    double sum = 0, squares = 0;
    int beyondTwo = 0;
    for (int i = 0; i < draws; ++i) {
        const double v = eng::randomNormal(e);
        sum += v;
        squares += v * v;
        beyondTwo += std::fabs(v) > 2.0;
    }
    const double mean = sum / draws;
    EXPECT_NEAR(mean, 0.0, 0.012);  // deviation of the mean 0.0022
    EXPECT_NEAR(std::sqrt(squares / draws - mean * mean), 1.0, 0.01);
    EXPECT_NEAR(double(beyondTwo) / draws, 0.0455, 0.003);  // the normal's two tails past 2
}

TEST(RandomMapping, RealsStayInsideTheirRange) {
    std::mt19937 e(5);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const float u = eng::randomUnit(e);
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
        const float r = eng::randomFloatIn(e, 2.0f, 3.0f);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 3.0f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

}  // namespace

// A gain counted up on a result screen: steps of a twentieth, never past the gain, and the ticking
// stops on the tick after the count stands at the gain.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Actions.h"
#include "game/popup/CountUp.h"

namespace {

TEST(CountUp, StepsOfATwentiethUpToTheGainThenTheTickingStops) {
    struct Case {
        int total;
        int step;
        int ticks;  // ticks run before the ticking stops
    };
    // The step is a twentieth rounded up: 45 / 20 = 2.25 gives 3. A gain that divides evenly needs
    // one more tick to end: 45 is reached on tick 15 and tick 16 stops. With 50, 16 ticks give 48
    // and the 17th, which would make 51, is held at 50 and stops at once.
    const Case cases[] = {{1, 1, 2}, {7, 1, 8}, {20, 1, 21}, {45, 3, 16}, {50, 3, 17}, {1000, 50, 21}};
    eng::Director* director = eng::Director::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(countup::stepOf(c.total), c.step);
        director->reset();
        director->runWithScene(eng::Scene::create());
        eng::Stepper stepper;
        eng::Node* ticker = eng::Node::create();
        director->getRunningScene()->addChild(ticker);
        int shown = 0;
        std::vector<int> seen;
        // The action repeats forever, so it ends only if the tick stops it through the node it is
        // handed.
        ticker->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(0.1f), eng::CallFuncN::create([&](eng::Node* n) {
                countup::tick(shown, c.total, n);
                seen.push_back(shown);
            }))));
        // Ten seconds of frames are ample: the longest case needs 21 ticks of 0.1 s, about 2.1 s.
        ASSERT_TRUE(stepper.stepUntil([&] { return ticker->getNumberOfRunningActions() == 0; }, 60 * 10));
        EXPECT_EQ(static_cast<int>(seen.size()), c.ticks);
        EXPECT_EQ(shown, c.total);
        for (std::size_t i = 1; i < seen.size(); ++i) {
            EXPECT_GE(seen[i], seen[i - 1]);
            EXPECT_LE(seen[i], c.total);
        }
    }
    director->reset();
}

TEST(CountUp, NothingToCountLeavesTheFigureAndTheTicking) {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    director->runWithScene(eng::Scene::create());
    eng::Node* ticker = eng::Node::create();
    director->getRunningScene()->addChild(ticker);
    // This action calls nothing; the ticks are made by hand below, so one of them would have to be
    // what stopped it.
    ticker->runAction(eng::RepeatForever::create(eng::DelayTime::create(0.1f)));
    // Both totals share the ticker, so the action must outlive the zero gain to be counted again
    // for the negative one.
    for (int total : {0, -40}) {
        int shown = 0;
        for (int i = 0; i < 5; ++i) countup::tick(shown, total, ticker);
        EXPECT_EQ(shown, 0) << total;
        EXPECT_EQ(countup::stepOf(total), 0) << total;
        EXPECT_EQ(ticker->getNumberOfRunningActions(), 1u) << total;
    }
    director->reset();
}

}  // namespace

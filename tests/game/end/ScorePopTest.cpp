// The points rising from bursts: a new pop-up takes the place of those still rising close by, so
// bursts in a row never pile their points into a blur; each rises and goes.
#include "EndFixture.h"

#include "engine/ui/ImageView.h"
#include "game/chain/GameLine.h"
#include "game/play/GameScene.h"

namespace endtest {
namespace {

using ScorePopTest = EndTest;

TEST_F(ScorePopTest, BurstsInARowNeverPileTheirPointsUp) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_FALSE(level->lines.empty());
    auto pops = [level] {
        int n = 0;
        for (eng::Node* c : level->playField->getChildren()) n += c->getName() == GameLine::kScorePopName;
        return n;
    };
    const eng::Vec2 here(400, 300);
    level->lines[0]->showScorePopup(30, here);
    stepper.step(6);
    level->lines[0]->showScorePopup(40, here + eng::Vec2(20, 10));  // the next burst, a ball away
    EXPECT_EQ(pops(), 1) << "the newer points take the place of the older";
    level->lines[0]->showScorePopup(50, here + eng::Vec2(400, 0));  // elsewhere on the field
    EXPECT_EQ(pops(), 2);
    stepper.stepSeconds(1.2);
    EXPECT_EQ(pops(), 0) << "each rises and goes";
}

}  // namespace
}  // namespace endtest

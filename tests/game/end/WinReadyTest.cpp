// The win dialog is built while the level is played, a piece a frame, out of the scene; the win
// builds no layout, fills the dialog in, pays the gold and experience once and shows it.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/chain/GameLine.h"
#include "game/data/swCsvMgr.h"
#include "game/play/GameScene.h"
#include "game/play/WinDialog.h"
#include "game/support/ShippedFixture.h"

namespace {

class WinReady : public shipped::ShippedTest {
protected:
    // The level in play, its chains pushing.
    GameScene* openRolling(int id) {
        GameScene* level = openLevel(id);
        if (!level) return nullptr;
        EXPECT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::Rolling; }, 1200)) << id;
        return level;
    }
    // Every chain has swept: the level is won with that score.
    static void winWith(GameScene* level, int score) {
        level->score = score;
        for (GameLine* line : level->lines) line->state = 8;
        level->notifyWinEndState();
    }
    eng::Node* shown(const char* name) const { return director->getRunningScene()->getChildByName(name); }
    std::string text(WinDialog* dialog, const char* name) const {
        auto* label = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(dialog->layoutRoot(), name));
        return label ? label->getString() : "(none)";
    }
    // Experience over all player levels, so that a gain reads the same across a level passed.
    static int totalExp() {
        PlayerInfo* player = PlayerInfo::getInstance();
        int total = player->getExp();
        for (int level = 1; level < player->getLevel(); ++level)
            total += swCsvMgr::getInstance()->GetCsvLevel()->GetNeedExp(level);
        return total;
    }
};

TEST_F(WinReady, TheDialogIsBuiltInPlayAPieceAFrameAndTheWinBuildsNoLayout) {
    for (int id : {1001, 1679}) {
        GameScene* level = openRolling(id);
        ASSERT_NE(level, nullptr) << id;
        EXPECT_EQ(level->readyWinDialog(), nullptr) << id << ": built as the chains began to push";
        // One piece a frame at most, the first after kWinBuildStart s of play, all within a second more.
        int frames = 0, last = 0;
        while (!(level->readyWinDialog() && level->readyWinDialog()->isBuilt()) && frames < 180) {
            stepper.step(1);
            ++frames;
            const int steps = level->readyWinDialog() ? level->readyWinDialog()->getBuiltSteps() : 0;
            EXPECT_LE(steps - last, 1) << id << ": two pieces in frame " << frames;
            last = steps;
        }
        WinDialog* ready = level->readyWinDialog();
        ASSERT_NE(ready, nullptr) << id;
        ASSERT_TRUE(ready->isBuilt()) << id << " after " << frames << " frames";
        EXPECT_GE(frames, int(GameScene::kWinBuildStart * 60) - 1) << id;
        EXPECT_EQ(ready->getParent(), nullptr) << id << ": the dialog showed before the win";
        EXPECT_EQ(shown("WinDialog"), nullptr) << id;
        ASSERT_EQ(level->playState, PlayState::Rolling) << id;

        const std::size_t built = eng::ui::LayoutReader::builtCount();
        winWith(level, 1500);
        EXPECT_EQ(eng::ui::LayoutReader::builtCount(), built) << id << ": the win built a layout";
        EXPECT_EQ(shown("WinDialog"), ready) << id << ": the win showed another dialog";
        EXPECT_EQ(level->readyWinDialog(), nullptr) << id;
        stepper.step(60);
        EXPECT_EQ(eng::ui::LayoutReader::builtCount(), built) << id << ": the opening built a layout";
    }
}

TEST_F(WinReady, TheWinPaysOnceAndShowsItsFigures) {
    struct Case {
        const char* name;
        int best, score;
        int gain;  // gold and experience, each
        const char* bestShown;
        int piecesAhead;  // of the dialog's building, done in play before the win
    };
    // Level 1001: (score - best) / 50 whole fifties x 1.01, + 0.5; one of each when the best stands.
    const Case cases[] = {
        {"a first win", 0, 1200, 24, "1200", WinDialog::kBuildSteps},
        {"a win over the best", 800, 1500, 14, "1500", WinDialog::kBuildSteps},
        {"a win below the best", 5000, 100, 1, "5000", WinDialog::kBuildSteps},
        {"a win before the building began", 0, 1200, 24, "1200", 0},
        {"a win halfway through the building", 0, 1300, 26, "1300", 1},
    };
    for (const Case& c : cases) {
        GameScene* level = openRolling(1001);
        ASSERT_NE(level, nullptr) << c.name;
        PlayerInfo* player = PlayerInfo::getInstance();
        player->setMapScore(1001, c.best);  // each case from its own best
        if (c.piecesAhead > 0) {
            ASSERT_TRUE(stepper.stepUntil(
                [&] { return level->readyWinDialog() && level->readyWinDialog()->getBuiltSteps() == c.piecesAhead; }, 180))
                << c.name;
        }
        const int money = player->getMoney();
        const int exp = totalExp();
        // Building the dialog paid nothing.
        stepper.step(2);
        EXPECT_EQ(player->getMoney(), money) << c.name;
        EXPECT_EQ(totalExp(), exp) << c.name;

        winWith(level, c.score);
        auto* dialog = dynamic_cast<WinDialog*>(shown("WinDialog"));
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(player->getMoney(), money + c.gain) << c.name << ": paid at the win";
        EXPECT_EQ(totalExp(), exp + c.gain) << c.name;
        EXPECT_EQ(text(dialog, "score"), std::to_string(c.score)) << c.name;
        EXPECT_EQ(text(dialog, "bestscore"), c.bestShown) << c.name;
        EXPECT_EQ(player->getMapScore(1001), std::max(c.best, c.score)) << c.name;

        // The count-up and the rest of the opening pay nothing more.
        stepper.step(300);
        EXPECT_EQ(player->getMoney(), money + c.gain) << c.name << ": paid again";
        EXPECT_EQ(totalExp(), exp + c.gain) << c.name;
        ASSERT_NE(dialog->goldNumber, nullptr) << c.name;
        EXPECT_EQ(dialog->goldNumber->getString(), "/" + std::to_string(c.gain)) << c.name;
        EXPECT_EQ(dialog->expNumber->getString(), "/" + std::to_string(c.gain)) << c.name;
        // A dialog opens once.
        EXPECT_FALSE(dialog->open(1001, c.score, 50, 50)) << c.name;
        EXPECT_EQ(player->getMoney(), money + c.gain) << c.name;
    }
}

}  // namespace

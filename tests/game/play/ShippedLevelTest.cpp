// The first shipped level played headless: it opens from the runtime tree, rolls in, and shots aimed at
// a pair of the shooter's colour burst groups and raise the score shown in the HUD. With
// ORBELA_SAVE_FRAMES set to a folder the run leaves start.png, mid.png and burst.png there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextAtlas.h"
#include "game/chain/Ball.h"
#include "game/chain/GameLine.h"
#include "game/data/swCsvMgr.h"
#include "game/play/Emitter.h"
#include "engine/anim/Armature.h"
#include "game/play/GameScene.h"
#include "game/profile/PlayerInfo.h"
#include "game/support/ShippedFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

class ShippedLevel : public shipped::ShippedTest {
protected:
    void SetUp() override {
        ShippedTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        // Pictures for a person to look at want the ball colours the home screen sets up.
        if (!saveTo.empty()) PlayerInfo::getInstance()->init();
    }

    // Fires at pairs of the shot's colour (elsewhere, `miss` off the shooter, a shot that changes the
    // balls to come) until a group bursts or 40 tries are spent, each shot followed by 21 frames;
    // the shots fired.
    int shootForABurst(GameScene* level, Emitter* shooter, eng::Vec2 miss) {
        int shots = 0;
        for (int attempt = 0; attempt < 40 && level->score == 0; ++attempt) {
            if (shooter->moving || shooter->swapping) {
                stepper.step(1);
                continue;
            }
            Ball* target = pairFor(level, shooter);
            const eng::Vec2 aim = target ? target->getParent()->convertToWorldSpace(target->getPosition())
                                         : shooter->getEmitterWorldPos() + miss;
            stepper.touchDown(1, aim);
            stepper.touchUp(1, aim);
            stepper.step(21);
            ++shots;
        }
        return shots;
    }

    // A chain ball that the aim from the shooter reaches first and that has a touching neighbour of
    // its colour, that colour matching the shot; null when there is none.
    Ball* pairFor(GameScene* level, Emitter* shooter) {
        const int shot = shooter->curBall ? shooter->curBall->getType() : 0;
        const eng::Vec2 p0 = shooter->getEmitterWorldPos();
        for (GameLine* line : level->lines) {
            for (std::size_t i = 0; i + 1 < line->balls.size(); ++i) {
                Ball* a = line->balls[i].get();
                Ball* b = line->balls[i + 1].get();
                if (a->getType() != b->getType() || a->step - b->step > 25 || b->step < 13) continue;
                if (shot != BALL_RAINBOW && a->getType() != shot) continue;
                const eng::Vec2 w = a->getParent()->convertToWorldSpace(a->getPosition());
                if (w.y < p0.y + 60) continue;  // keep clear of the shooter's own body
                const eng::Vec2 first = level->getNearPos(p0, p0 + (w - p0).normalized() * 1280);
                if (first.distance(w) < 1.0f) return a;
            }
        }
        return nullptr;
    }

};

TEST_F(ShippedLevel, ABlastGoesWhenItEndsAndDiesWithALevelLeftMidWay) {
    auto* level = openLevel(1001);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::Rolling; }, 1200));
    GameLine* line = level->lines[0];
    // The bomb's blast: the one armature that was not on the chain before the burst.
    const auto burstOne = [&]() -> eng::RefPtr<eng::Node> {
        if (line->balls.empty()) return {};
        const std::vector<eng::Node*> before = line->getChildren();
        level->burst(line->balls.back().get());
        for (eng::Node* n : line->getChildren())
            if (dynamic_cast<eng::Armature*>(n) && std::find(before.begin(), before.end(), n) == before.end())
                return eng::RefPtr<eng::Node>(n);
        return {};
    };
    eng::RefPtr<eng::Node> played = burstOne();
    ASSERT_TRUE(played);
    EXPECT_TRUE(stepper.stepUntil([&] { return played->getParent() == nullptr; }, 600)) << "played out, it goes";

    eng::RefPtr<eng::Node> cut = burstOne();
    ASSERT_TRUE(cut);
    stepper.step(2);
    ASSERT_NE(cut->getParent(), nullptr);
    director->reset();
    // Left mid-way, nothing but this test may still hold it (and through it the sheet).
    EXPECT_EQ(cut->getReferenceCount(), 1);
}

TEST_F(ShippedLevel, AimedShotsBurstGroupsAndTheScoreShows) {
    auto* level = openLevel(1001);
    ASSERT_NE(level, nullptr);
    keep("start");
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::Rolling; }, 1200));
    keep("mid");

    Emitter* shooter = level->emitters[0];
    const int shots = shootForABurst(level, shooter, eng::Vec2(0, -200));
    EXPECT_GT(level->score, 0) << "no group burst after " << shots << " shots";
    ASSERT_TRUE(stepper.stepUntil([&] { return level->shownScore == level->score; }, 300));
    ASSERT_NE(level->scoreText, nullptr);
    EXPECT_EQ(level->scoreText->getString(), std::to_string(level->score));
    keep("burst");
    EXPECT_EQ(audio.effectPlayCount("Sound/sheji.mp3"), shots);
}

using test::LogCapture;

// The play field is laid out from its own size: without its background (the file damaged, so that
// the layout's own picture of it fails too) the level looks bare, but its shooter stands where it
// does with the picture and shots burst groups as ever; the picture is one log line.
TEST_F(ShippedLevel, AMissingBackgroundLeavesAPlayableLevelAndOneLine) {
    auto* level1 = openLevel(1001);
    ASSERT_NE(level1, nullptr);
    const eng::Vec2 shooterAt = level1->emitters[0]->getEmitterWorldPos();
    const std::string background = level1->getRecord()->background;
    director->reset();
    shipped::load(director);

    test::TempDir damaged;
    damaged.write(background, "not a picture");
    const std::vector<std::string> paths = director->getFileUtils()->getSearchPaths();
    director->getFileUtils()->addSearchPath(damaged.path(), true);
    LogCapture log;
    auto* level = openLevel(1001);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->emitters.size(), 1u);
    Emitter* shooter = level->emitters[0];
    const eng::Vec2 at = shooter->getEmitterWorldPos();
    EXPECT_NEAR(at.x, shooterAt.x, 0.01f);
    EXPECT_NEAR(at.y, shooterAt.y, 0.01f);
    EXPECT_GT(at.y, 0.0f);
    EXPECT_LT(at.y, 720.0f);
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::Rolling; }, 1200));

    const int shots = shootForABurst(level, shooter, eng::Vec2(0, 200));
    EXPECT_GT(level->score, 0) << "no group burst after " << shots << " shots";
    stepper.step(120);
    EXPECT_EQ(log.count(background), 1) << "said once, not per frame or per reader";
    director->getFileUtils()->setSearchPaths(paths);
}

// A sheet that did not load leaves nothing to play with: the level is refused with one line
// instead of opening without balls, shooter or HUD.
TEST_F(ShippedLevel, ALevelWhoseSheetDidNotLoadIsRefusedWithOneLine) {
    director->reset();
    director->getFileUtils()->setAssetRoot(ORBELA_ASSET_ROOT);
    director->getTextureCache()->setArchiveKey(eng::SheetKey{{1, 2, 3, 4}});  // the wrong key
    LogCapture log;
    EXPECT_FALSE(director->getSpriteFrameCache()->addSpriteFramesWithFile("Ui/game.plist"));
    EXPECT_EQ(GameScene::createScene(1001), nullptr);
    EXPECT_EQ(GameScene::createScene(1002), nullptr);
    EXPECT_EQ(log.count("GameScene: level 1001 cannot be built: the sprite sheet Ui/game.plist did not load"), 1);
    EXPECT_EQ(log.count("GameScene: level 1002 cannot be built"), 1);
    EXPECT_LE(log.lines.size(), 3u) << "one line for the sheet and one for each level";
    // The sheet's failure is kept by the process's caches: the right key loads it again for the
    // tests after this one.
    shipped::load(director);
}

// Every miss of a picture, frame or sheet is said once per name, however often it is asked for.
TEST_F(ShippedLevel, MissingMediaAreSaidOncePerNameAndKind) {
    LogCapture log;
    for (int frame = 0; frame < 100; ++frame) {
        eng::Sprite::createWithSpriteFrameName("no_such_frame.png");
        eng::Sprite::create("temp/no_such_picture.png");
        director->getSpriteFrameCache()->addSpriteFramesWithFile("Ui/no_such_sheet.plist");
        stepper.step(1);
    }
    EXPECT_EQ(log.count("no_such_frame.png"), 1);
    EXPECT_EQ(log.count("no_such_picture.png"), 1);
    EXPECT_EQ(log.count("no_such_sheet.plist"), 1);
    EXPECT_EQ(log.lines.size(), 3u);
}

}  // namespace

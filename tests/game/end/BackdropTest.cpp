// The living backgrounds: each belongs to its picture, starts on its own clock and stops spawning
// while the level is paused.
#include "EndFixture.h"

#include "engine/particles/ParticleCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"

namespace endtest {
namespace {

// Opens a new level for each background picture, steps the game forward by frames, and checks
// which named nodes have appeared. openWithBackground registers a level row and opens it, and
// count then tallies nodes of one name under one parent. Backdrop pieces sit either directly on
// the play field or in its child node "backdrop", so a test must look under the right parent.
// Times are given in frames of a sixtieth of a second, so steps added before a check shift the
// moment it measures.
class BackdropTest : public EndTest {
protected:
    // A level on the test's low path with the given background picture.
    GameScene* openWithBackground(const std::string& background) {
        // The counter is static, so levels opened in one run get 7001, 7002 and so on, and no row
        // reuses the id of an earlier one.
        static int nextId = 7001;
        const int id = nextId++;
        // The row is positional: the background must stay the seventh field, and a field added or
        // dropped before it would shift it into another column.
        const std::vector<std::string> fields{std::to_string(id), "1", "b.png", "0|0", "play/low.dat", "640|100",
                                              background, "", "30", "10", "2", "0", "1", "1", "1", "1", "1", "1", "1",
                                              "0", "0", "0", "4",
                                              "", "1", "0", "level_" + std::to_string(id)};
        levels.add(fields);
        return openId(id);
    }
    // Looks at direct children only and needs the exact name; each match adds 1 because the
    // comparison's bool converts to an int.
    static int count(eng::Node* parent, const std::string& name) {
        int n = 0;
        for (eng::Node* c : parent->getChildren()) n += c->getName() == name;
        return n;
    }
};

TEST_F(BackdropTest, FogPairsStartOneSecondInAndEveryFiftySeconds) {
    GameScene* level = openWithBackground("temp/pass4_bk.jpg");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->getRecord()->background, "temp/pass4_bk.jpg") << "the fixture row's background column";
    // 58 frames are about 0.97 s, just short of the first spawn; the 4 frames below bring it to
    // 62, about 1.03 s, just past it.
    stepper.step(58);
    EXPECT_EQ(count(level->playField, "backdropFog"), 0);
    stepper.step(4);
    ASSERT_EQ(count(level->playField, "backdropFog"), 2);
    for (eng::Node* c : level->playField->getChildren()) {
        if (c->getName() == "backdropFog") {
            EXPECT_EQ(c->getLocalZOrder(), 99);
        }
    }
    stepper.stepSeconds(50.5);  // 51.5 s in: the second pair has come, the first still drifts
    ASSERT_FALSE(level->paused) << "the slow chain is still far from its end";
    EXPECT_EQ(count(level->playField, "backdropFog"), 4);
    // About 53 s in: the first pair, born at 1 s, ended at 52 s, while the pair born at 51 s
    // remains.
    stepper.stepSeconds(1.5);   // the first pair's 51 s are over
    EXPECT_EQ(count(level->playField, "backdropFog"), 2);
}

// What a backdrop spawns in play was made ready when the level opened: the spawn decodes no
// picture and reads no particle file.
TEST_F(BackdropTest, SpawnsFindTheirPicturesAndParticlesReady) {
    struct Case {
        const char* background;
        const char* spawned;
        bool onField;  // else in the backdrop node beneath the track
    } cases[] = {
        {"temp/pass4_bk.jpg", "backdropFog", true},
        {"temp/pass2_bk.jpg", "backdropGlint", false},
        {"temp/pass5_bk.jpg", "backdropLeaves", true},
        {"temp/pass7_bk.jpg", "backdropBubbles", false},
    };
    for (const Case& c : cases) {
        // Particle files left by the previous background would hide a missing preload, because a
        // file already cached does not make the cache grow.
        director->getParticleCache()->clear();
        GameScene* level = openWithBackground(c.background);
        ASSERT_NE(level, nullptr) << c.background;
        // Pictures still loading in the background would raise the count later and look as if the
        // spawn had decoded them, so the baselines below are taken after this wait.
        director->getTextureCache()->waitForAsyncLoads();
        stepper.step(2);  // past the first frame, which lets another level's pictures go
        const std::size_t textures = director->getTextureCache()->getTextureCount();
        const std::size_t particles = director->getParticleCache()->size();
        eng::Node* parent = c.onField ? level->playField : level->playField->getChildByName("backdrop");
        ASSERT_NE(parent, nullptr) << c.background;
        // Stops on the first frame that shows a spawn, or fails after 240 frames, which is 4 s.
        ASSERT_TRUE(stepper.stepUntil([&] { return count(parent, c.spawned) > 0; }, 60 * 4)) << c.background;
        EXPECT_EQ(director->getTextureCache()->getTextureCount(), textures) << c.spawned << " decoded its picture";
        EXPECT_EQ(director->getParticleCache()->size(), particles) << c.spawned << " read its particle file";
    }
}

TEST_F(BackdropTest, TheTemplesGlowsDrawFromThePlaySheet) {
    GameScene* level = openWithBackground("temp/pass3_bk.jpg");
    ASSERT_NE(level, nullptr);
    eng::Node* backdrop = level->playField->getChildByName("backdrop");
    ASSERT_NE(backdrop, nullptr);
    // Any frame of the play sheet leads to its texture; the glows are then compared by pointer, so
    // an equal picture loaded separately would fail.
    eng::Texture* sheet = director->getSpriteFrameCache()->getSpriteFrameByName("shadow.png")->getTexture();
    int glows = 0;
    for (eng::Node* c : backdrop->getChildren()) {
        if (c->getName() != "backdropGlow") continue;
        ++glows;
        auto* glow = dynamic_cast<eng::Sprite*>(c);
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->getTexture(), sheet) << "on the sheet's level shelf: in the sheet's run";
    }
    // Without this count the loop would pass even if no glow existed.
    EXPECT_EQ(glows, 2);
}

TEST_F(BackdropTest, TheTreasureGrottoHasItsAnimationShineAndGlints) {
    GameScene* level = openWithBackground("temp/pass2_bk.jpg");
    ASSERT_NE(level, nullptr);
    eng::Node* backdrop = level->playField->getChildByName("backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(count(backdrop, "backdropShine"), 1);
    eng::Node* treasure = level->playField->getChildByName("backdropTreasure");
    ASSERT_NE(treasure, nullptr);
    EXPECT_EQ(treasure->getLocalZOrder(), 10000);
    EXPECT_EQ(count(backdrop, "backdropGlint"), 0);
    stepper.step(62);
    EXPECT_EQ(count(backdrop, "backdropGlint"), 7) << "five, one and one in the three areas";
    for (eng::Node* glint : backdrop->getChildren()) {
        if (glint->getName() != "backdropGlint") continue;
        const eng::Vec2 p = glint->getPosition();
        // One rectangle for each area, edges included: a glint at (700, 140) passes by the third,
        // while one at (500, 140) lies in none.
        const bool inside = (p.x >= 1000 && p.x <= 1280 && p.y >= 68 && p.y <= 171) ||
                            (p.x >= 40 && p.x <= 138 && p.y >= 132 && p.y <= 174) ||
                            (p.x >= 666 && p.x <= 727 && p.y >= 128 && p.y <= 160);
        EXPECT_TRUE(inside) << p.x << "," << p.y;
    }
    stepper.stepSeconds(6);  // every glint of the first burst has faded and gone; later bursts came
    // An upper bound of three bursts of seven, since how many are alive at this moment depends on
    // where the bursts stand.
    EXPECT_LE(count(backdrop, "backdropGlint"), 21);
}

TEST_F(BackdropTest, OtherBackgroundsShowNothingAndAPauseStartsNoBurst) {
    {
        GameScene* level = openWithBackground("temp/pass6_bk.jpg");
        ASSERT_NE(level, nullptr);
        stepper.stepSeconds(5);
        EXPECT_EQ(level->playField->getChildByName("backdrop")->getChildrenCount(), 0u);
        for (eng::Node* c : level->playField->getChildren()) {
            // rfind with position 0 tests for a prefix: "backdropFog" would fail here, while the
            // container "backdrop" itself is allowed.
            EXPECT_TRUE(c->getName() == "backdrop" || c->getName().rfind("backdrop", 0) != 0) << c->getName();
        }
        EXPECT_GT(level->backdropTimer, 4.9f) << "the clock runs on every background";
    }
    {
        GameScene* level = openWithBackground("temp/pass4_bk.jpg");
        ASSERT_NE(level, nullptr);
        // Half a second runs before the pause and 32 frames after it, 62 in all. The 3 s in
        // between would be enough for a spawn if the clock kept running.
        stepper.step(30);
        level->_pause();
        stepper.stepSeconds(3);
        EXPECT_EQ(count(level->playField, "backdropFog"), 0);
        level->_resume();
        stepper.step(32);
        EXPECT_EQ(count(level->playField, "backdropFog"), 2) << "the clock went on where it stopped";
    }
}

}  // namespace
}  // namespace endtest

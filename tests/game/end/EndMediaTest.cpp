// What the end of a level shows was made ready when the level opened: opening the win dialog, the
// fail overlay or the continue offer reads no layout, decodes no picture and opens no font face.
#include "EndFixture.h"

#include <functional>

#include "engine/render/Font.h"
#include "engine/ui/LayoutCache.h"
#include "game/chain/GameLine.h"

namespace endtest {
namespace {

using EndMediaTest = EndTest;

struct Media {
    std::size_t layouts, textures, faces;
    bool operator==(const Media&) const = default;
};

TEST_F(EndMediaTest, TheResultScreensOpenWithWhatTheLevelMadeReady) {
    struct Case {
        const char* name;
        const char* shown;
        float speed;
        std::function<void(GameScene*)> end;
    } cases[] = {
        {"a win", "WinDialog", 0,
         [](GameScene* level) {
             level->score = 900;
             level->lines[0]->state = 8;
             level->notifyWinEndState();
         }},
        {"a loss", "GameOverLayer", 0,
         [](GameScene* level) {
             level->lines[0]->state = 7;
             level->notifyFailEndState();
         }},
        // A fast chain reaches the end of its path.
        {"the continue offer", "Resurrection", 200,
         [this](GameScene* level) {
             ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::ContinueOffer; }, 3000));
         }},
    };
    for (const Case& c : cases) {
        // A fresh start each time: no dialog of an earlier case left anything behind.
        director->getLayoutCache()->clear();
        playtest::LevelSetup setup;
        if (c.speed > 0) setup.speed = c.speed;
        GameScene* level = open(setup);
        ASSERT_NE(level, nullptr) << c.name;
        ASSERT_TRUE(rollIn(level)) << c.name;
        director->getTextureCache()->waitForAsyncLoads();
        stepper.step(2);
        auto now = [&] {
            return Media{director->getLayoutCache()->size(), director->getTextureCache()->getTextureCount(),
                         director->getFont()->getOpenFaceCount()};
        };
        const Media before = now();
        c.end(level);
        ASSERT_NE(child(c.shown), nullptr) << c.name;
        const Media after = now();
        EXPECT_EQ(after.layouts, before.layouts) << c.name << ": a layout read as it opened";
        EXPECT_EQ(after.textures, before.textures) << c.name << ": a picture decoded as it opened";
        EXPECT_EQ(after.faces, before.faces) << c.name << ": a font face opened as it opened";
    }
}

}  // namespace
}  // namespace endtest

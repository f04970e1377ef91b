// The automatic player wins early shipped levels, one of them with two chains, in bounded play with
// a fixed seed; and the same seed plays the same game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desktop/HeadlessRun.h"
#include "desktop/LauncherOptions.h"
#include "desktop/TouchScript.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/backend/HeadlessSurface.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/testing/Stepper.h"
#include "game/chain/GameLine.h"
#include "game/data/swCsvMgr.h"
#include "game/play/GameScene.h"
#include "game/sound/SoundManager.h"
#include "tools/autoplay/AutoPlayer.h"
#include "tools/autoplay/ShippedLevels.h"

namespace {

class Autoplay : public ::testing::Test {
protected:
    void SetUp() override {
        director = eng::Director::getInstance();
        savedRoot = director->getFileUtils()->getAssetRoot();
        std::string error;
        if (!prepareShippedLevels(ORBELA_ASSET_ROOT, error)) GTEST_SKIP() << error;
        SoundManager::getInstance()->setAudioEngine(&audio);
    }
    void TearDown() override {
        SoundManager::getInstance()->setAudioEngine(nullptr);
        director->reset();
        if (!savedRoot.empty()) director->getFileUtils()->setAssetRoot(savedRoot);
    }

    AutoplayResult playLevel(int id, std::uint32_t seed, long limit, PlayerModel model = {}) {
        GameScene* level = openShippedLevel(id, seed);
        EXPECT_NE(level, nullptr) << "level " << id;
        if (!level) return {};
        eng::Stepper stepper;
        return AutoPlayer(stepper, model).play(level, limit);
    }

    // The first level of the table with two paths and the given shooters; 0 when there is none.
    static int firstTwoChainLevel(std::size_t shooters, int split) {
        for (const auto& [id, record] : swCsvMgr::getInstance()->GetCsvSection()->GetAll())
            if (record->lineFiles.size() == 2 && record->emitterPos.size() == 2 * shooters &&
                (shooters == 1 || record->emitterSplit == split))
                return id;
        return 0;
    }

    eng::Director* director = nullptr;
    eng::RecordingAudio audio;
    std::string savedRoot;
};

TEST_F(Autoplay, WinsEarlyLevelsWithinBoundedPlay) {
    // Two chains and one shooter; two chains and two shooters, one for each half of the screen
    // from bottom to top, so that a shooter often aims at a ball it cannot touch.
    const int twoChains = firstTwoChainLevel(1, 0);
    const int stacked = firstTwoChainLevel(2, 2);
    ASSERT_NE(twoChains, 0) << "no level with two chains and one shooter in the table";
    ASSERT_NE(stacked, 0) << "no level with two chains and stacked shooters in the table";
    for (int id : {1001, 1002, twoChains, stacked}) {
        SCOPED_TRACE("level " + std::to_string(id));
        const AutoplayResult r = playLevel(id, 11, 60L * 60 * 6);
        EXPECT_TRUE(r.won) << "ended " << r.why << " after " << r.frames << " frames, " << r.shots << " shots";
        EXPECT_GT(r.shots, 0);
        EXPECT_GT(r.score, 0);
        EXPECT_EQ(audio.effectPlayCount("Sound/sheji.mp3"), r.shots) << "every counted shot left the shooter";
        audio.clearEvents();
    }
}

// By default the next shot waits for the last one to land, on both shooters together; a volley
// has several in flight, which is what the default must not do.
TEST_F(Autoplay, FiresOneShotAtATimeUnlessAskedForVolleys) {
    const int stacked = firstTwoChainLevel(2, 2);
    ASSERT_NE(stacked, 0);
    for (int id : {1001, stacked}) {
        SCOPED_TRACE("level " + std::to_string(id));
        const AutoplayResult one = playLevel(id, 3, 60L * 60 * 2);
        EXPECT_GT(one.shots, 10);
        EXPECT_EQ(one.mostUnderway, 1);
        PlayerModel volley;
        volley.oneShotAtATime = false;
        const AutoplayResult many = playLevel(id, 3, 60L * 60 * 2, volley);
        EXPECT_GT(many.mostUnderway, 1);
    }
}

// A person is slower than the perfect player and misses: reaction and firing rate space the shots,
// an aim error wastes balls, and two persons on two shooters may have a shot each in flight.
TEST_F(Autoplay, PlayerModelsPlayLikePersons) {
    // One game can be won sooner by the slow player when its balls come better; over a few games
    // waiting costs time.
    long perfectFrames = 0, reactingFrames = 0;
    for (std::uint32_t seed : {4u, 5u, 6u}) {
        const AutoplayResult perfect = playLevel(1001, seed, 60L * 60 * 4);
        PlayerModel slow;
        slow.reactionSeconds = 0.5f;
        const AutoplayResult reacting = playLevel(1001, seed, 60L * 60 * 4, slow);
        EXPECT_LT(perfect.shortestShotGap, 30);
        EXPECT_GE(reacting.shortestShotGap, 30) << "half a second to react, then the finger's touch";
        perfectFrames += perfect.frames;
        reactingFrames += reacting.frames;
    }
    EXPECT_GT(reactingFrames, perfectFrames);

    PlayerModel rate;
    rate.oneShotAtATime = false;
    rate.shotsPerSecond = 1.0f;
    EXPECT_GE(playLevel(1001, 4, 60L * 60 * 4, rate).shortestShotGap, 60);

    // A shaky aim sends balls past the chain and off the screen.
    int sure = 0, shaky = 0;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        PlayerModel aim;
        aim.aimErrorDegrees = 15.0f;
        aim.seed = seed;
        sure += playLevel(1001, seed, 60L * 60 * 4).flewOff;
        shaky += playLevel(1001, seed, 60L * 60 * 4, aim).flewOff;
    }
    EXPECT_GT(shaky, sure + 10);

    const int stacked = firstTwoChainLevel(2, 2);
    ASSERT_NE(stacked, 0);
    PlayerModel pair;
    pair.twoPersons = true;
    EXPECT_EQ(playLevel(stacked, 4, 60L * 60 * 2).mostUnderway, 1);
    EXPECT_EQ(playLevel(stacked, 4, 60L * 60 * 2, pair).mostUnderway, 2);
}

TEST_F(Autoplay, SameSeedPlaysTheSameGame) {
    PlayerModel person;
    person.aimErrorDegrees = 5.0f;
    person.reactionSeconds = 0.4f;
    person.reactionJitter = 0.1f;
    const AutoplayResult a = playLevel(1001, 5, 60L * 60 * 6, person);
    const AutoplayResult b = playLevel(1001, 5, 60L * 60 * 6, person);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.shots, b.shots);
    EXPECT_EQ(a.swaps, b.swaps);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.end, b.end);
}

// The touches the player made, written as a script, replay through the launcher's headless frames
// into the same game: a level of two shooters and seven colours, and a two-chain level whose shots
// graze gaps (it plays another game when a point is rounded to a hundredth).
TEST_F(Autoplay, RecordedTouchesReplayTheSameGame) {
    int pair = 0;
    for (const auto& [id, record] : swCsvMgr::getInstance()->GetCsvSection()->GetAll())
        if (record->emitterPos.size() == 4 && record->colorCount == 7) {
            pair = id;
            break;
        }
    ASSERT_NE(pair, 0) << "no level with two shooters and seven colours in the table";
    PlayerModel person;
    person.aimErrorDegrees = 5.0f;
    person.reactionSeconds = 0.4f;
    person.reactionJitter = 0.1f;
    person.twoPersons = true;
    struct Case {
        int level;
        std::uint32_t seed;
        PlayerModel model;
    };
    for (const Case& c : {Case{pair, 3, person}, Case{1662, 1, PlayerModel{}}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameScene* level = openShippedLevel(c.level, c.seed);
        ASSERT_NE(level, nullptr);
        std::string lines;
        eng::Stepper stepper;
        AutoPlayer player(stepper, c.model);
        player.setTouchLog([&lines](const ScriptedTouch& t) { lines += TouchScript::line(t); });
        const AutoplayResult played = player.play(level, 60L * 60 * 6);
        ASSERT_TRUE(played.end == PlayState::Won || played.end == PlayState::FailEnd ||
                    played.end == PlayState::ContinueOffer)
            << "the recording ended " << played.why;

        TouchScript script;
        std::string error;
        ASSERT_TRUE(script.parse(lines, error)) << error;
        ASSERT_GT(script.events().size(), 20u);
        GameScene* again = openShippedLevel(c.level, c.seed);
        ASSERT_NE(again, nullptr);
        auto surface = eng::HeadlessSurface::create(1280, 720);
        ASSERT_TRUE(surface);
        LauncherOptions o;
        o.headless = true;
        o.level = c.level;
        o.frames = played.frames;
        const HeadlessRun run = runHeadlessFrames(o, script, *surface);
        EXPECT_EQ(run.frames, played.frames);
        EXPECT_EQ(again->playState, played.end);
        EXPECT_EQ(again->score, played.score);
    }
}

// A level with no time to play ends neither won nor lost, and says so.
TEST_F(Autoplay, FrameLimitIsReported) {
    const AutoplayResult r = playLevel(1001, 5, 30);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.frames, 30);
    EXPECT_EQ(r.why, "frame limit reached");
}

}  // namespace

/*
 * Checks animation data from its JSON text to its playback. A manager parses the text and hands
 * out an animation by name; an ArmatureAnimation then plays one of its movements, here with no
 * armature attached, and moves on only when update is called. Steps of a sixtieth of a second make
 * one tick at normal speed, so the tests can count updates and compare them with the frame index
 * and the movement events.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimationDataManager.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/base/Log.h"
#include "support/LogCapture.h"

namespace {

using eng::AnimationDataManager;
using eng::ArmatureAnimation;
using eng::MovementEventType;

constexpr float kFrame = 1.0f / 60;

using test::LogCapture;

// An animation "spin" with a 4-frame one-shot "burst" (2 ticks a frame), a 20-frame looped "front"
// and a 20-frame "back".
std::string fixture() {
    // Twenty frames named f0.png to f19.png, with a comma before each but the first. Both long
    // movements share the list.
    std::string frames20;
    for (int i = 0; i < 20; ++i) frames20 += std::string(i ? "," : "") + "{\"body\": {\"frame\": \"f" + std::to_string(i) + ".png\"}}";
    // The raw string is closed and reopened to splice the frames in. Some values are there to be
    // tested: an opacity of 300 is out of range, "scale" is a single number for both axes, and the
    // long movements give no frameDuration, so they run at one tick a frame.
    return R"({"format": "orbela-anim", "version": 1, "animations": [
      {"name": "spin", "parts": [{"name": "body", "z": 0}, {"name": "glow", "z": 1}],
       "movements": [
         {"name": "burst", "frameDuration": 2, "loop": false, "frames": [
            {"body": {"frame": "b0.png", "x": 1}, "glow": {"file": "temp/glow.png", "opacity": 300}},
            {"body": {"frame": "b1.png", "scale": 2}}, {"body": {"frame": "b2.png"}},
            {"body": {"frame": "b3.png", "visible": false}}]},
         {"name": "front", "loop": true, "frames": [)" + frames20 + R"(]},
         {"name": "back", "loop": true, "frames": [)" + frames20 + R"(]}]}]})";
}

// Collects movement events with the update each one came in; the two lists grow together and share
// their indices. The callback captures this, so a recorder has to stay alive and in place for as
// long as the animation may report to it.
struct Recorder {
    std::vector<std::pair<MovementEventType, std::string>> events;
    std::vector<int> eventFrames;  // update number of each event
    int updates = 0;
    void attach(ArmatureAnimation& a) {
        a.setMovementEventCallFunc([this](eng::Armature*, MovementEventType t, const std::string& id) {
            events.push_back({t, id});
            eventFrames.push_back(updates);
        });
    }
    void step(ArmatureAnimation& a, int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the update, so an event raised within the first update is numbered 1.
            ++updates;
            a.update(kFrame);
        }
    }
};

class AnimationTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running on an empty manager.
    void SetUp() override { ASSERT_TRUE(manager.addAnimationText(fixture(), "fixture")); }
    AnimationDataManager manager;
};

TEST_F(AnimationTest, ReadsPartsMovementsAndDisplays) {
    auto data = manager.getAnimationData("spin");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->parts.size(), 2u);
    EXPECT_EQ(data->parts[1].name, "glow");
    EXPECT_EQ(data->parts[1].z, 1);
    const auto* burst = data->findMovement("burst");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->frameDuration, 2);
    EXPECT_FALSE(burst->loop);
    ASSERT_EQ(burst->frames.size(), 4u);
    EXPECT_EQ(burst->frames[0].at("body").frame, "b0.png");
    EXPECT_EQ(*burst->frames[0].at("body").x, 1.0f);
    EXPECT_EQ(burst->frames[0].at("glow").file, "temp/glow.png");
    EXPECT_EQ(*burst->frames[0].at("glow").opacity, 255);  // clamped
    EXPECT_EQ(*burst->frames[1].at("body").scaleY, 2.0f);
    EXPECT_FALSE(*burst->frames[3].at("body").visible);
    // A value the file leaves out stays unset instead of turning into a default, so it can be told
    // from a real 0.
    EXPECT_FALSE(burst->frames[2].at("body").x.has_value());
    EXPECT_TRUE(data->findMovement("front")->loop);
    EXPECT_EQ(manager.getAnimationData("nothing"), nullptr);
}

TEST(AnimationFile, BrokenFilesLogOneLineAndAddNothing) {
    struct Case { const char* what; const char* text; };
    // The wrong format is valid JSON with an empty list, so only its format name can get it
    // refused. In the last three the animation is called "a", so looking that name up afterwards
    // shows whether a half-read one was kept.
    const Case cases[] = {
        {"not json", "{\"format\": "},
        {"wrong format", R"({"format": "other", "animations": []})"},
        {"unknown part", R"({"format": "orbela-anim", "animations": [{"name": "a", "parts": [],
            "movements": [{"name": "m", "frames": [{"ghost": {"frame": "x.png"}}]}]}]})"},
        {"no frames", R"({"format": "orbela-anim", "animations": [{"name": "a", "movements": [{"name": "m", "frames": []}]}]})"},
        {"zero scale", R"({"format": "orbela-anim", "animations": [{"name": "a", "parts": [{"name": "p"}],
            "movements": [{"name": "m", "scale": 0, "frames": [{"p": {"frame": "x.png"}}]}]}]})"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        AnimationDataManager m;
        EXPECT_FALSE(m.addAnimationText(c.text, "broken.csb")) << c.what;
        EXPECT_EQ(m.getAnimationData("a"), nullptr) << c.what;
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_NE(log.lines[0].find("broken.csb"), std::string::npos) << c.what;
    }
}

TEST(AnimationFile, RegistersAFileOnceByItsName) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("orbela_anim_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, closed at the end of the statement, so the text is written out
    // before anything reads it.
    std::ofstream(dir / "spin.csb") << fixture();
    int reads = 0;
    // The reader is supplied by the test, so it can count the reads. The second request for the
    // same name must succeed without reaching it.
    AnimationDataManager m([&](const std::string& path, std::string& text) {
        ++reads;
        std::ifstream in(dir / path);
        if (!in) return false;
        text.assign(std::istreambuf_iterator<char>(in), {});
        return true;
    });
    EXPECT_TRUE(m.addAnimationFile("spin.csb"));
    EXPECT_TRUE(m.addAnimationFile("spin.csb"));
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(m.isFileLoaded("spin.csb"));
    EXPECT_TRUE(m.getAnimationData("spin"));
    LogCapture log;
    EXPECT_FALSE(m.addAnimationFile("missing.csb"));
    EXPECT_EQ(log.lines.size(), 1u);
    fs::remove_all(dir);
}

TEST_F(AnimationTest, OneShotCompletesOnTheFrameItsLastPictureEnds) {
    // burst: 4 frames of 2 ticks = 8 ticks at speed 1; speed scales it.
    struct Case { float speed; int completeAt; };
    // The 8 ticks are divided by the speed: 8 updates at speed 1, 4 at speed 2, 16 at half speed.
    for (Case c : {Case{1, 8}, Case{2, 4}, Case{0.5f, 16}}) {
        ArmatureAnimation a(nullptr, manager.getAnimationData("spin"));
        Recorder r;
        r.attach(a);
        a.setSpeedScale(c.speed);
        a.play("burst", 0);
        r.step(a, c.completeAt - 1);
        // One update before the end the last picture is still showing. At half speed, 15 updates
        // make 7.5 ticks, which is 3.75 frames, so index 3.
        EXPECT_EQ(a.getCurrentFrameIndex(), 3) << c.speed;
        EXPECT_TRUE(a.isPlaying());
        ASSERT_EQ(r.events.size(), 1u);
        EXPECT_EQ(r.events[0].first, MovementEventType::START);
        r.step(a, 1);
        ASSERT_EQ(r.events.size(), 2u) << c.speed;
        EXPECT_EQ(r.events[1], std::make_pair(MovementEventType::COMPLETE, std::string("burst")));
        EXPECT_EQ(r.eventFrames[1], c.completeAt);
        EXPECT_FALSE(a.isPlaying());
        EXPECT_TRUE(a.isComplete());
        r.step(a, 30);
        EXPECT_EQ(r.events.size(), 2u);  // completes once
        EXPECT_EQ(a.getCurrentFrameIndex(), 3);
    }
}

TEST_F(AnimationTest, LoopedMovementReportsEachLoopAndNeverCompletes) {
    ArmatureAnimation a(nullptr, manager.getAnimationData("spin"));
    Recorder r;
    r.attach(a);
    a.play("front");  // its own looping
    r.step(a, 60);
    std::vector<int> loops;
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_NE(r.events[i].first, MovementEventType::COMPLETE);
        if (r.events[i].first == MovementEventType::LOOP_COMPLETE) loops.push_back(r.eventFrames[i]);
    }
    // The loop is reported in the update that finishes the twentieth frame, and the index has
    // wrapped to 0 by then.
    EXPECT_EQ(loops, (std::vector<int>{20, 40, 60}));
    EXPECT_EQ(a.getCurrentFrameIndex(), 0);
    // Played once on request, the same movement completes.
    a.play("front", 0);
    // Cleared after play, so events of the earlier loops cannot be mistaken for those of this run.
    r.events.clear();
    r.step(a, 20);
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events.back().first, MovementEventType::COMPLETE);
}

TEST_F(AnimationTest, TurningToTheMirroredFrameKeepsThePicture) {
    ArmatureAnimation a(nullptr, manager.getAnimationData("spin"));
    std::vector<int> shown;
    a.setFrameListener([&](const eng::MovementData&, int f) { shown.push_back(f); });
    a.play("front", 1);
    for (int i = 0; i < 3; ++i) a.update(kFrame);
    EXPECT_EQ(a.getCurrentFrameIndex(), 3);
    // Worked out while "front" is still current, because the index belongs to the movement being
    // played: 20 - 3 - 1 = 16.
    int f = a.getRawDuration() - a.getCurrentFrameIndex() - 1;
    a.stop();
    a.play("back", 1);
    // The jump applies to the current movement, so it has to follow play. The frame listener hears
    // of it at once, without waiting for an update.
    a.gotoAndPlay(f);
    EXPECT_EQ(a.getCurrentMovementID(), "back");
    EXPECT_EQ(a.getCurrentFrameIndex(), 16);
    EXPECT_EQ(shown.back(), 16);
    a.update(kFrame);
    EXPECT_EQ(a.getCurrentFrameIndex(), 17);
    a.gotoAndPlay(99);  // clamped to the last frame
    EXPECT_EQ(a.getCurrentFrameIndex(), 19);
}

TEST_F(AnimationTest, PauseHoldsTheFrameStopEndsAndSpeedZeroStands) {
    ArmatureAnimation a(nullptr, manager.getAnimationData("spin"));
    a.play("front");
    a.update(kFrame);
    a.pause();
    for (int i = 0; i < 10; ++i) a.update(kFrame);
    EXPECT_EQ(a.getCurrentFrameIndex(), 1);
    EXPECT_TRUE(a.isPaused());
    a.resume();
    // The ten updates during the pause are not made up for: playback goes on from frame 1 to frame
    // 2.
    a.update(kFrame);
    EXPECT_EQ(a.getCurrentFrameIndex(), 2);
    a.setSpeedScale(0);
    for (int i = 0; i < 10; ++i) a.update(kFrame);
    EXPECT_EQ(a.getCurrentFrameIndex(), 2);
    // A negative speed is held at 0, so a movement cannot run backwards.
    a.setSpeedScale(-3);
    EXPECT_EQ(a.getSpeedScale(), 0.0f);
    a.setSpeedScale(1);
    // Stopping ends playback but keeps the movement's name and the frame on show, and later
    // updates change neither.
    a.stop();
    a.update(kFrame);
    EXPECT_EQ(a.getCurrentFrameIndex(), 2);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(a.getCurrentMovementID(), "front");
}

TEST_F(AnimationTest, UnknownMovementLogsAndKeepsTheCurrentOne) {
    ArmatureAnimation a(nullptr, manager.getAnimationData("spin"));
    a.play("front");
    LogCapture log;
    a.play("sideways");
    EXPECT_EQ(a.getCurrentMovementID(), "front");
    EXPECT_EQ(log.lines.size(), 1u);
    // Indices count from 0 in file order: burst, front, back.
    a.playWithIndex(2);
    EXPECT_EQ(a.getCurrentMovementID(), "back");
    EXPECT_EQ(a.getMovementCount(), 3);
}

}  // namespace

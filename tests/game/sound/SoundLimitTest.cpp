// The limits that keep many bursts from piling up: a few voices of one effect at once (the newest
// stops the oldest), a few starts a frame, and both off when the profile's sound limit is off.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/RecordingAudio.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"

namespace {

using Kind = eng::AudioEvent::Kind;

struct LimitRig {
    eng::RecordingAudio audio;
    PlayerInfo profile;
    SoundManager sound{&audio, &profile};
    eng::Director* director = eng::Director::getInstance();
    LimitRig() {
        director->reset();
        director->runWithScene(eng::Scene::create());
        profile.setVolumeListener(&sound);
        audio.setLength("Sound/xiaochu.mp3", 0.5);
        audio.setLength("Sound/attact.mp3", 0.3);
    }
    ~LimitRig() {
        profile.setVolumeListener(nullptr);
        director->reset();
    }
    void frame() {
        director->mainLoop(1.0f / 60);
        audio.update(1.0f / 60);
    }
    int playing(const std::string& path) {
        int n = 0;
        for (const auto& e : audio.eventsOf(Kind::PlayEffect))
            if (e.path == path) n += audio.isEffectPlaying(e.id);
        return n;
    }
};

// A recorded burst: the pops and hits of a big cascade, frame by frame.
const std::vector<std::vector<const char*>> kBurst = {
    {"Sound/xiaochu.mp3", "Sound/xiaochu.mp3", "Sound/xiaochu.mp3", "Sound/attact.mp3", "Sound/xiaochu.mp3",
     "Sound/xiaochu.mp3", "Sound/attact.mp3", "Sound/xiaochu.mp3"},
    {"Sound/xiaochu.mp3", "Sound/xiaochu.mp3", "Sound/attact.mp3"},
    {"Sound/xiaochu.mp3", "Sound/xiaochu.mp3", "Sound/xiaochu.mp3", "Sound/xiaochu.mp3", "Sound/xiaochu.mp3"},
    {"Sound/attact.mp3", "Sound/attact.mp3", "Sound/attact.mp3", "Sound/attact.mp3"},
};

TEST(SoundLimit, ABurstOfPopsKeepsAFewVoicesAndAFewStartsAFrame) {
    LimitRig rig;
    ASSERT_TRUE(rig.profile.getSoundLimit()) << "on by default";
    for (const auto& frame : kBurst) {
        const std::size_t before = rig.audio.eventsOf(Kind::PlayEffect).size();
        std::vector<uint32_t> ids;
        for (const char* path : frame) ids.push_back(rig.sound.playEffectSound(path));
        const std::size_t started = rig.audio.eventsOf(Kind::PlayEffect).size() - before;
        EXPECT_EQ(started, std::min<std::size_t>(frame.size(), SoundManager::kStartsPerFrame));
        for (std::size_t i = SoundManager::kStartsPerFrame; i < ids.size(); ++i)
            EXPECT_EQ(ids[i], SoundManager::kNoEffect) << "skipped past the frame's share";
        EXPECT_LE(rig.playing("Sound/xiaochu.mp3"), 3);
        EXPECT_LE(rig.playing("Sound/attact.mp3"), 3);
        EXPECT_EQ(rig.sound.voicesOf("Sound/xiaochu.mp3"), static_cast<std::size_t>(rig.playing("Sound/xiaochu.mp3")));
        rig.frame();
    }
    // The newest replaced the oldest: nothing rang out during the burst, so each effect's voices
    // were stopped in the order they started.
    for (const char* path : {"Sound/xiaochu.mp3", "Sound/attact.mp3"}) {
        std::vector<unsigned> started, stopped;
        for (const auto& e : rig.audio.events()) {
            if (e.path == path && e.kind == Kind::PlayEffect) started.push_back(e.id);
            if (e.kind == Kind::StopEffect && std::count(started.begin(), started.end(), e.id)) stopped.push_back(e.id);
        }
        ASSERT_FALSE(stopped.empty()) << path;
        EXPECT_EQ(stopped, std::vector<unsigned>(started.begin(), started.begin() + stopped.size())) << path;
        EXPECT_EQ(started.size() - stopped.size(), SoundManager::kVoicesPerEffect) << path;
    }
    // Once the pops have rung out, nothing is counted as sounding.
    for (int i = 0; i < 40; ++i) rig.frame();
    EXPECT_EQ(rig.sound.voicesOf("Sound/xiaochu.mp3"), 0u);
}

TEST(SoundLimit, OffEveryPopStarts) {
    LimitRig rig;
    rig.profile.setSoundLimit(false);
    std::size_t asked = 0;
    for (const auto& frame : kBurst) {
        for (const char* path : frame) EXPECT_NE(rig.sound.playEffectSound(path), SoundManager::kNoEffect);
        asked += frame.size();
        rig.frame();
    }
    EXPECT_EQ(rig.audio.eventsOf(Kind::PlayEffect).size(), asked);
    EXPECT_TRUE(rig.audio.eventsOf(Kind::StopEffect).empty());
    rig.profile.setSoundLimit(true);
}

// The director's frame count starts over when it is reset (a test, a fresh run): the frame's share
// of starts comes with the engine, not with an old count that happens to carry the same number.
TEST(SoundLimit, AFreshEngineHasTheWholeShareOfItsFirstFrame) {
    LimitRig rig;
    for (int i = 0; i < SoundManager::kStartsPerFrame; ++i) rig.sound.playEffectSound("Sound/attact.mp3");
    ASSERT_EQ(rig.sound.playEffectSound("Sound/xiaochu.mp3"), SoundManager::kNoEffect) << "the share is spent";
    const std::uint64_t spentOn = rig.director->getTotalFrames();
    rig.director->reset();
    rig.director->runWithScene(eng::Scene::create());
    ASSERT_EQ(rig.director->getTotalFrames(), spentOn);
    eng::RecordingAudio next;
    rig.sound.setAudioEngine(&next);
    for (int i = 0; i < SoundManager::kStartsPerFrame; ++i)
        EXPECT_NE(rig.sound.playEffectSound("Sound/xiaochu.mp3"), SoundManager::kNoEffect) << i;
    EXPECT_EQ(next.eventsOf(Kind::PlayEffect).size(), static_cast<std::size_t>(SoundManager::kStartsPerFrame));
    rig.sound.setAudioEngine(&rig.audio);
}

}  // namespace

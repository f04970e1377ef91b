#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/backend/SdlAudio.h"
#include "engine/base/Log.h"
#include "support/LogCapture.h"

namespace {

using eng::AudioEngine;
using eng::SdlAudio;
namespace fs = std::filesystem;

using test::LogCapture;

// Asset names resolve against the fixture folder, as the game's names resolve against the asset tree.
std::string fixture(const std::string& name) {
    fs::path p = fs::path(ORBELA_SOURCE_DIR) / "tests/engine/fixtures" / name;
    return fs::exists(p) ? p.string() : std::string();
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = std::make_unique<SdlAudio>(fixture);
        if (!audio->hasDevice()) GTEST_SKIP() << "the dummy audio driver did not open";
    }
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(SdlAudioTest, PlaysMp3MusicAndEffects) {
    audio->setBackgroundMusicVolume(0.01f);
    audio->playBackgroundMusic("audio/tone.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.01f);
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    unsigned a = audio->playEffect("audio/tone.mp3", true);
    unsigned b = audio->playEffect("audio/click.wav", true);
    ASSERT_NE(a, AudioEngine::kInvalidEffectId);
    ASSERT_NE(b, AudioEngine::kInvalidEffectId);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio->isEffectPlaying(a));
    audio->stopEffect(a);
    EXPECT_FALSE(audio->isEffectPlaying(a));
    EXPECT_TRUE(audio->isEffectPlaying(b));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(b));
}

TEST_F(SdlAudioTest, ManyEffectsAtOnceAllGetAChannel) {
    std::vector<unsigned> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(audio->playEffect("audio/click.wav", true));
    for (unsigned id : ids) EXPECT_TRUE(audio->isEffectPlaying(id)) << id;
    audio->stopAllEffects();
}

TEST_F(SdlAudioTest, UnreadableOrMissingFileLogsOneLineAndPlaysNothing) {
    fs::path junk = fs::temp_directory_path() / ("orbela_not_a_sound_" + std::to_string(::getpid()) + ".mp3");
    std::ofstream(junk) << "this is not audio";
    audio.reset();  // one mixer at a time, as in the game
    SdlAudio withJunk([&](const std::string& name) {
        return name == "Sound/junk.mp3" ? junk.string() : fixture(name);
    });
    LogCapture log;
    struct Case { const char* name; };
    for (Case c : {Case{"Sound/junk.mp3"}, Case{"Sound/missing.mp3"}}) {
        log.lines.clear();
        withJunk.preloadEffect(c.name);
        EXPECT_EQ(withJunk.playEffect(c.name), AudioEngine::kInvalidEffectId) << c.name;
        EXPECT_EQ(withJunk.playEffect(c.name), AudioEngine::kInvalidEffectId) << c.name;
        withJunk.stopEffect(AudioEngine::kInvalidEffectId);
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_NE(log.lines[0].find(c.name), std::string::npos);
    }
    // Music that cannot load ends the track before it rather than leaving it on.
    withJunk.playBackgroundMusic("audio/tone.mp3", true);
    ASSERT_TRUE(withJunk.isBackgroundMusicPlaying());
    log.lines.clear();
    withJunk.playBackgroundMusic("Sound/nothing.mp3", true);
    EXPECT_FALSE(withJunk.isBackgroundMusicPlaying());
    EXPECT_EQ(log.lines.size(), 1u);
    fs::remove(junk);
}

TEST(SdlAudioSilent, NoDeviceMeansSilenceNotACrash) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    {
        SdlAudio audio(fixture);
        EXPECT_FALSE(audio.hasDevice());
        audio.playBackgroundMusic("audio/tone.mp3", true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        unsigned id = audio.playEffect("audio/click.wav");
        EXPECT_NE(id, AudioEngine::kInvalidEffectId);
        audio.stopEffect(id);
        audio.setEffectsVolume(0.3f);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.3f);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("silent"), std::string::npos);
}

}  // namespace

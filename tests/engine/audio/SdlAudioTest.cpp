/*
 * Runs the SDL audio engine on fixture sounds with SDL's dummy driver, so playing, stopping and
 * loading are exercised without a sound card. The driver comes from an environment variable that
 * has to be set before the engine is constructed. The engine gets a resolver that turns asset
 * names into paths, and failures are read from captured log lines. The last two tests leave the
 * fixture: one asks for a driver that cannot open, the other starts child processes to get SDL in
 * its initial state.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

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
    // An empty string tells the engine that the name has no file.
    return fs::exists(p) ? p.string() : std::string();
}

// Gives a test a fresh engine with an open device. A skip in SetUp also skips the test body, so
// the bodies can use the device without checking for it.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument overwrites a value that an earlier test may have left in the process.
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

    // Both effects loop, so neither can run out before its state is checked.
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
    // The check waits until all 40 have started; a channel taken from an earlier effect would show
    // up as that id no longer playing.
    for (unsigned id : ids) EXPECT_TRUE(audio->isEffectPlaying(id)) << id;
    audio->stopAllEffects();
}

TEST_F(SdlAudioTest, UnreadableOrMissingFileLogsOneLineAndPlaysNothing) {
    // The process id in the name keeps test runs at the same time off each other's file.
    fs::path junk = fs::temp_directory_path() / ("orbela_not_a_sound_" + std::to_string(::getpid()) + ".mp3");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // engine reads it.
    std::ofstream(junk) << "this is not audio";
    audio.reset();  // one mixer at a time, as in the game
    SdlAudio withJunk([&](const std::string& name) {
        return name == "Sound/junk.mp3" ? junk.string() : fixture(name);
    });
    LogCapture log;
    struct Case { const char* name; };
    // The first name resolves to a file that does not decode, the second to no path. Both must
    // fail in the same way.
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
    // The old track has to be playing here, or the later check for silence would prove nothing.
    ASSERT_TRUE(withJunk.isBackgroundMusicPlaying());
    log.lines.clear();
    withJunk.playBackgroundMusic("Sound/nothing.mp3", true);
    EXPECT_FALSE(withJunk.isBackgroundMusicPlaying());
    EXPECT_EQ(log.lines.size(), 1u);
    fs::remove(junk);
}

TEST(SdlAudioSilent, NoDeviceMeansSilenceNotACrash) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The capture begins before the engine is built and outlives it, so the one expected line
    // covers construction, calls and teardown.
    LogCapture log;
    {
        SdlAudio audio(fixture);
        EXPECT_FALSE(audio.hasDevice());
        audio.playBackgroundMusic("audio/tone.mp3", true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        unsigned id = audio.playEffect("audio/click.wav");
        // Without a device an effect still gets a valid id, unlike a file that cannot be loaded,
        // so callers need no special case for silence.
        EXPECT_NE(id, AudioEngine::kInvalidEffectId);
        audio.stopEffect(id);
        audio.setEffectsVolume(0.3f);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.3f);
    }
    // The environment belongs to the whole process, so the bad driver name must not stay for later
    // tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("silent"), std::string::npos);
}

// SDL chooses its sample converters on the first conversion a process makes; two threads converting
// for the first time at once could find none chosen, and a sound failing so is never loaded again in
// the run. Each try is a fresh process: once opened, the audio engine leaves conversions on many
// threads at once all working.
TEST(SdlAudioFirstConversion, ConversionsOnManyThreadsAtOnceAllWorkOnceTheAudioIsOpen) {
    // This style runs the test program again for the child instead of only forking, so SDL's
    // converter choice is not inherited from the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int attempt = 0; attempt < 6; ++attempt) {
        // The child exits with 0 when every conversion was built, 1 when some failed and 2 without
        // a device; the last two fail the try.
        EXPECT_EXIT(
            {
                setenv("SDL_AUDIODRIVER", "dummy", 1);
                SdlAudio audio(fixture);
                if (!audio.hasDevice()) std::exit(2);
                std::atomic<bool> go{false};
                std::atomic<int> failures{0};
                std::vector<std::thread> threads;
                for (int i = 0; i < 16; ++i)
                    threads.emplace_back([&] {
                        // The threads spin here until all 16 exist, so that their conversions
                        // overlap; otherwise early ones could finish before later ones start.
                        while (!go.load()) {
                        }
                        SDL_AudioCVT cvt;
                        // Format, channel count and rate all differ, so a real conversion is
                        // needed. A negative result is the error; 0 and 1 are both success.
                        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, 22050, AUDIO_F32SYS, 2, 44100) < 0) ++failures;
                    });
                go = true;
                for (auto& t : threads) t.join();
                std::exit(failures.load() == 0 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << "try " << attempt;
    }
}

}  // namespace

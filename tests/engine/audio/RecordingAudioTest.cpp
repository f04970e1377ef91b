/*
 * Drives the recording audio engine, which logs plays as events, and checks both the log and the
 * playing state it keeps. The tests build their own engine, call it as a game would, then read
 * back events, counts or flags. Time moves through update, which step calls with a sixtieth of a
 * second a frame, so frame numbers and sound endings do not depend on a real clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "support/LogCapture.h"

namespace {

using eng::AudioEngine;
using eng::AudioEvent;
using eng::RecordingAudio;

using test::LogCapture;

void step(RecordingAudio& a, int frames) {
    for (int i = 0; i < frames; ++i) a.update(1.0f / 60);
}

TEST(RecordingAudio, RecordsFrameTimeAndVolumeOfEachPlay) {
    RecordingAudio audio;
    audio.setBackgroundMusicVolume(0.25f);
    audio.playBackgroundMusic("Sound/mainscene.mp3", true);
    step(audio, 30);
    audio.setEffectsVolume(0.5f);
    // The event should hold 0.5 effects volume x 0.5 gain = 0.25. The music event also reads 0.25,
    // but from the music volume set above.
    unsigned id = audio.playEffect("Sound/win.mp3", false, 1.0f, 0.0f, 0.5f);

    auto music = audio.eventsOf(AudioEvent::Kind::PlayMusic);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].path, "Sound/mainscene.mp3");
    EXPECT_TRUE(music[0].loop);
    EXPECT_FLOAT_EQ(music[0].volume, 0.25f);
    // No update has run when the music starts, so it lands on frame 0.
    EXPECT_EQ(music[0].frame, 0u);

    auto fx = audio.eventsOf(AudioEvent::Kind::PlayEffect);
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0].id, id);
    EXPECT_EQ(fx[0].frame, 30u);
    // 30 frames / 60 = 0.5 seconds, with a tolerance because the time is a sum of rounded steps.
    EXPECT_NEAR(fx[0].time, 0.5, 1e-6);
    EXPECT_FLOAT_EQ(fx[0].volume, 0.25f);  // effects volume x gain
    EXPECT_TRUE(audio.isEffectPlaying(id));
    EXPECT_EQ(audio.currentMusic(), "Sound/mainscene.mp3");
}

TEST(RecordingAudio, EffectIdsAreDistinctAndStopTargetsOne) {
    RecordingAudio audio;
    unsigned a = audio.playEffect("Sound/a.mp3");
    unsigned b = audio.playEffect("Sound/a.mp3");
    EXPECT_NE(a, b);
    EXPECT_NE(a, AudioEngine::kInvalidEffectId);
    // Both effects share one path, so a stop that matched by path would silence b as well.
    audio.stopEffect(a);
    EXPECT_FALSE(audio.isEffectPlaying(a));
    EXPECT_TRUE(audio.isEffectPlaying(b));
    audio.stopEffect(AudioEngine::kInvalidEffectId);  // "no effect" is harmless
    EXPECT_TRUE(audio.isEffectPlaying(b));
    audio.stopAllEffects();
    EXPECT_EQ(audio.playingEffectCount(), 0u);
    // The count is of plays started, so stopping does not lower it.
    EXPECT_EQ(audio.effectPlayCount("Sound/a.mp3"), 2);
}

TEST(RecordingAudio, MusicPauseResumeAndStop) {
    RecordingAudio audio;
    audio.playBackgroundMusic("Sound/gamescene.mp3", true);
    audio.pauseBackgroundMusic();
    // Paused music reports not playing, and isMusicPaused is what tells it from stopped music.
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "");
    // Resuming stopped music does not bring it back.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST(RecordingAudio, VolumesAreClampedToTheUnitRange) {
    struct Case { float in, out; };
    // NaN compares false with everything, so a clamp has to handle it on purpose; here it must
    // become 0.
    for (Case c : {Case{-0.5f, 0.0f}, Case{0.01f, 0.01f}, Case{1.7f, 1.0f}, Case{std::nanf(""), 0.0f}}) {
        RecordingAudio audio;
        audio.setBackgroundMusicVolume(c.in);
        audio.setEffectsVolume(c.in);
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.out) << c.in;
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.out) << c.in;
    }
}

TEST(RecordingAudio, SoundsWithALengthEndOnTimeUnlessLoopedOrPaused) {
    RecordingAudio audio;
    audio.setLength("Sound/shot.mp3", 0.5);
    audio.setLength("Sound/tune.mp3", 1.0);
    unsigned once = audio.playEffect("Sound/shot.mp3");
    unsigned looped = audio.playEffect("Sound/shot.mp3", true);
    audio.playBackgroundMusic("Sound/tune.mp3", false);
    step(audio, 29);
    EXPECT_TRUE(audio.isEffectPlaying(once));
    step(audio, 1);
    EXPECT_FALSE(audio.isEffectPlaying(once));
    EXPECT_TRUE(audio.isEffectPlaying(looped));

    // The tune has used 30 of its 60 frames. The pause adds none, 29 more make 59, and the last
    // step ends it.
    audio.pauseBackgroundMusic();
    step(audio, 60);  // paused time does not count
    audio.resumeBackgroundMusic();
    step(audio, 29);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    step(audio, 1);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST(RecordingAudio, UnplayableFileLogsOneLineAndPlaysNothing) {
    LogCapture log;
    RecordingAudio audio;
    audio.markUnplayable("Sound/broken.mp3");
    audio.preloadEffect("Sound/broken.mp3");
    EXPECT_EQ(audio.playEffect("Sound/broken.mp3"), AudioEngine::kInvalidEffectId);
    EXPECT_EQ(audio.playEffect("Sound/broken.mp3"), AudioEngine::kInvalidEffectId);
    audio.playBackgroundMusic("Sound/broken.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.effectPlayCount("Sound/broken.mp3"), 0);
    // One preload, two effect plays and one music play share a single line, so the report is tied
    // to the file and not to the call.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Sound/broken.mp3"), std::string::npos);
}

}  // namespace

/*
 * Runs SoundManager over a recording audio engine and reads back the events to see what was asked
 * of the engine. Volumes enter through the profile: as its volume listener, the manager passes
 * changes on to the engine, and a play call is refused when the matching volume is zero. Most
 * tests use a rig that wires these together. The last two cover a manager with no engine of its
 * own, which plays through the director's, and the process-wide instance, which has to be detached
 * from its local engine before the test ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/RecordingAudio.h"
#include "engine/scene/Director.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"

namespace {

using Kind = eng::AudioEvent::Kind;

// A profile that is never stored (volumes set without keeping them) and a facade over recorded audio.
struct SoundRig {
    // The order matters: sound takes the addresses of audio and profile, so it is built after them
    // and destroyed before them.
    eng::RecordingAudio audio;
    PlayerInfo profile;
    SoundManager sound{&audio, &profile};
    // The profile is given the address of sound, which is destroyed first, so the destructor
    // unhooks it while both still exist.
    SoundRig() { profile.setVolumeListener(&sound); }
    ~SoundRig() { profile.setVolumeListener(nullptr); }
};

TEST(SoundManager, EffectVolumeZeroStartsNothing) {
    SoundRig rig;
    rig.profile.setEffectMusicVolume(0.0f, false);
    // The refused id is written out as 2^32 - 1, so a change in the value of kNoEffect is noticed
    // here.
    EXPECT_EQ(rig.sound.playEffectSound("Sound/bomb.mp3"), 4294967295u);
    EXPECT_EQ(rig.audio.effectPlayCount("Sound/bomb.mp3"), 0);
    // Stopping the refused id must not reach the engine, which is why no StopEffect event may be
    // recorded.
    rig.sound.stopEffectSound(4294967295u);
    EXPECT_TRUE(rig.audio.eventsOf(Kind::StopEffect).empty());
    EXPECT_EQ(rig.audio.playingEffectCount(), 0u);
}

TEST(SoundManager, EffectsPlayAtTheProfilesVolumeAndStopById) {
    SoundRig rig;
    rig.profile.setEffectMusicVolume(0.4f, false);
    uint32_t id = rig.sound.playEffectSound("Sound/bomb.mp3");
    ASSERT_NE(id, SoundManager::kNoEffect);
    auto plays = rig.audio.eventsOf(Kind::PlayEffect);
    // Ends the test here unless there is exactly one play, since plays[0] is read next.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_TRUE(rig.audio.isEffectPlaying(id));
    rig.sound.stopEffectSound(id);
    EXPECT_FALSE(rig.audio.isEffectPlaying(id));
    // What the engine cannot play comes back as the engine says.
    rig.audio.markUnplayable("Sound/missing.mp3");
    EXPECT_EQ(rig.sound.playEffectSound("Sound/missing.mp3"), eng::AudioEngine::kInvalidEffectId);
}

TEST(SoundManager, MusicFollowsTheVolumeRule) {
    struct Case {
        float volume;
        bool starts;
    };
    // The rule is "above zero", not "audible": 0.01 still starts the music. A new rig for each
    // case keeps earlier events out of the count.
    for (const Case c : {Case{0.0f, false}, Case{0.01f, true}, Case{1.0f, true}}) {
        SoundRig rig;
        rig.profile.setBackMusicVolume(c.volume, false);
        rig.sound.playBackgroundSound("Sound/mainscene.mp3", true);
        EXPECT_EQ(rig.audio.currentMusic(), c.starts ? "Sound/mainscene.mp3" : "") << c.volume;
        // The volume reaches the engine even when the play is refused.
        EXPECT_FLOAT_EQ(rig.audio.getBackgroundMusicVolume(), c.volume);
        auto plays = rig.audio.eventsOf(Kind::PlayMusic);
        ASSERT_EQ(plays.size(), c.starts ? 1u : 0u);
        if (c.starts) {
            EXPECT_TRUE(plays[0].loop);
            EXPECT_FLOAT_EQ(plays[0].volume, c.volume);
        }
    }
}

TEST(SoundManager, RaisingTheVolumeDoesNotStartMusicThatWasRefused) {
    SoundRig rig;
    rig.profile.setBackMusicVolume(0.0f, false);
    rig.sound.playBackgroundSound("Sound/gamescene.mp3", true);
    rig.profile.setBackMusicVolume(0.5f, false);
    EXPECT_EQ(rig.audio.currentMusic(), "");
    EXPECT_FLOAT_EQ(rig.audio.getBackgroundMusicVolume(), 0.5f);
    // The refused request was not remembered, so only a second call starts the music, now at 0.5.
    rig.sound.playBackgroundSound("Sound/gamescene.mp3", false);
    EXPECT_EQ(rig.audio.currentMusic(), "Sound/gamescene.mp3");
}

TEST(SoundManager, WithoutItsOwnEngineItPlaysThroughTheDirectorsCurrentOne) {
    eng::Director* director = eng::Director::getInstance();
    PlayerInfo profile;
    SoundManager sound(nullptr, &profile);
    profile.setEffectMusicVolume(0.25f, false);
    auto first = std::make_unique<eng::RecordingAudio>();
    // The director owns the engine after the move, so this plain pointer is read only until the
    // second engine replaces it.
    eng::RecordingAudio* firstAudio = first.get();
    director->setAudioEngine(std::move(first));
    // No volume listener is set in this test, so the 0.25 set above gets to the engine through
    // this call.
    sound.setAudioEngine(nullptr);  // applies the profile's volumes to the director's engine
    EXPECT_FLOAT_EQ(firstAudio->getEffectsVolume(), 0.25f);
    EXPECT_NE(sound.playEffectSound("Sound/x.mp3"), SoundManager::kNoEffect);
    EXPECT_EQ(firstAudio->effectPlayCount("Sound/x.mp3"), 1);
    // The program swaps in another engine: the next sound goes there, nothing dangles.
    auto second = std::make_unique<eng::RecordingAudio>();
    eng::RecordingAudio* secondAudio = second.get();
    director->setAudioEngine(std::move(second));
    sound.playBackgroundSound("Sound/mainscene.mp3", true);
    EXPECT_EQ(secondAudio->currentMusic(), "Sound/mainscene.mp3");
    director->setAudioEngine(nullptr);
}

}  // namespace

namespace {

// The process's instance follows whichever profile is in place, even one swapped in later
// (the old one is deleted by the swap: reading it would be a use after free).
TEST(SoundManagerInstance, FollowsTheProcesssProfileAcrossASwap) {
    eng::RecordingAudio audio;
    auto* first = new PlayerInfo();
    PlayerInfo::setInstance(first);
    SoundManager* sound = SoundManager::getInstance();
    sound->setAudioEngine(&audio);
    first->setEffectMusicVolume(0.0f, false);
    EXPECT_EQ(sound->playEffectSound("Sound/a.mp3"), SoundManager::kNoEffect);

    // From here first dangles, and the instance is fetched again so that it can take up the new
    // profile.
    PlayerInfo::setInstance(new PlayerInfo());
    sound = SoundManager::getInstance();
    EXPECT_NE(sound->playEffectSound("Sound/a.mp3"), SoundManager::kNoEffect);
    PlayerInfo::getInstance()->setEffectMusicVolume(0.3f, false);
    // The test never sets a listener itself, so 0.3 arriving here shows that the instance listens
    // to the new profile.
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.3f);

    // The instance outlives this test's local audio unless it lets go of it, and it is destroyed
    // before the profile it follows.
    sound->setAudioEngine(nullptr);
    SoundManager::destroyInstance();
    PlayerInfo::setInstance(nullptr);
}

}  // namespace

#pragma once
// An audio engine that plays nothing and remembers everything: what was asked, on which frame,
// at what time and at what volume. Tests and the headless build use it.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace eng {

struct AudioEvent {
    enum class Kind {
        PreloadMusic, PlayMusic, StopMusic, PauseMusic, ResumeMusic, MusicVolume,
        PreloadEffect, UnloadEffect, PlayEffect, StopEffect, StopAllEffects, PauseEffects,
        ResumeEffects, EffectsVolume,
    };
    Kind kind;
    std::string path;       // the file, where the call names one
    unsigned id = AudioEngine::kInvalidEffectId;  // the effect, where the call names one
    bool loop = false;
    float volume = 0;       // music: the music volume; effects: effects volume x gain
    std::uint64_t frame = 0;  // frames stepped through update() before the call
    double time = 0;          // seconds stepped through update() before the call
};

class RecordingAudio : public AudioEngine {
public:
    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isEffectPlaying(unsigned id) const override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;

    void update(float dt) override;

    // --- what a test sets up ------------------------------------------------
    // Files that behave as unreadable: they log one line and play nothing, as on a device.
    void markUnplayable(const std::string& path);
    // How long a file plays; music without a loop and one-shot effects end after it.
    // Files without a length play until stopped.
    void setLength(const std::string& path, double seconds);

    // --- what a test reads --------------------------------------------------
    const std::vector<AudioEvent>& events() const { return events_; }
    std::vector<AudioEvent> eventsOf(AudioEvent::Kind kind) const;
    // Effects started from this file.
    int effectPlayCount(const std::string& path) const;
    // The music last started, "" when stopped or finished.
    const std::string& currentMusic() const { return music_; }
    bool isMusicPaused() const { return musicPaused_; }
    std::size_t playingEffectCount() const;
    std::uint64_t frame() const { return frame_; }
    double time() const { return time_; }
    void clearEvents() { events_.clear(); }
    // Back to a fresh engine: nothing playing, volumes 1, clock and record cleared.
    void reset();

private:
    struct Effect {
        std::string path;
        bool loop = false;
        double startedAt = 0;
    };
    AudioEvent& record(AudioEvent::Kind kind, const std::string& path = {});
    bool playable(const std::string& path);
    void expire();

    std::vector<AudioEvent> events_;
    std::set<std::string> unplayable_, reported_;
    std::map<std::string, double> lengths_;
    std::map<unsigned, Effect> effects_;
    std::string music_;
    bool musicLoop_ = false, musicPaused_ = false;
    double musicStartedAt_ = 0, musicPausedFor_ = 0, musicPausedAt_ = 0;
    bool effectsPaused_ = false;
    float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
    unsigned nextId_ = 1;
    std::uint64_t frame_ = 0;
    double time_ = 0;
};

}  // namespace eng

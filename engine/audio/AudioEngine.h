#pragma once
// The process's audio: one background music track and any number of short effects.
// Paths are asset names ("Sound/win.mp3"); the backend resolves them. Volumes are 0..1.
#include <string>

namespace eng {

class AudioEngine {
public:
    // Returned by playEffect when nothing was started; stopEffect ignores it.
    static constexpr unsigned kInvalidEffectId = 0xffffffffu;

    virtual ~AudioEngine() = default;

    // --- music --------------------------------------------------------------
    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    // Replaces whatever music is playing.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // True while music is audible: started, not paused, not finished.
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    // Applies at once to the playing music too. Clamped to 0..1.
    virtual void setBackgroundMusicVolume(float volume) = 0;

    // --- effects ------------------------------------------------------------
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // pitch and pan are accepted for the callers' sake; gain scales the effect volume.
    // Returns kInvalidEffectId when the file cannot be played.
    virtual unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual bool isEffectPlaying(unsigned id) const = 0;
    virtual float getEffectsVolume() const = 0;
    // Applies to playing and later effects. Clamped to 0..1.
    virtual void setEffectsVolume(float volume) = 0;

    // Called once per frame by the director with the frame's time step.
    virtual void update(float dt) {}

    // Whether the final mix is kept under full scale (engines that mix nothing ignore it).
    virtual void setMixLimiter(bool on) { (void)on; }
};

// Volumes outside 0..1 (or NaN) are brought back into range.
float clampVolume(float volume);

}  // namespace eng

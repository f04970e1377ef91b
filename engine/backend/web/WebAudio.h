#pragma once
// The audio engine over the page's Web Audio: music streamed by a media element, effects decoded
// once (the browser decodes MP3 itself) and played as buffers, music and effect volumes, and the
// desktop's limiter (the mix kept under -1 dBFS) as a compressor at the end of the graph. Browsers
// start audio only after a touch or a key: until then everything is asked for silently, and the
// music asked for starts with the first touch.
#include <functional>
#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace eng {

class WebAudio : public AudioEngine {
public:
    // Maps an asset name to a file of the page's file system ("" when there is none).
    using PathResolver = std::function<std::string(const std::string&)>;
    explicit WebAudio(PathResolver resolver = {});
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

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
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isEffectPlaying(unsigned id) const override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;
    void setMixLimiter(bool on) override;

private:
    std::string resolve(const std::string& path);
    PathResolver resolver_;
    std::set<std::string> missing_;
    float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
    bool musicPaused_ = false;
    unsigned nextId_ = 1;
};

}  // namespace eng

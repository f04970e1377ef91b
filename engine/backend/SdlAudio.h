#pragma once
// The SDL_mixer audio engine (MP3 through SDL_mixer's decoder). Without an audio device it runs
// silent: calls succeed and nothing sounds. A file it cannot load logs one line and plays nothing.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <atomic>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixLimiter.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace eng {

class SdlAudio : public AudioEngine {
public:
    // Maps an asset name to a file on disk ("" when there is none).
    using PathResolver = std::function<std::string(const std::string&)>;

    explicit SdlAudio(PathResolver resolver = {});
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False when no device could be opened and the engine is silent.
    bool hasDevice() const { return open_; }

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
    // On from the start. The mix is float, so voices may sum past full scale until the limiter
    // brings them back; without it the device's conversion clips them.
    void setMixLimiter(bool on) override { limiting_ = on; }
    bool isMixLimiterOn() const { return limiting_; }

private:
    static void postMix(void* self, unsigned char* stream, int bytes);

    struct Channel {
        unsigned id = kInvalidEffectId;
        float gain = 1.0f;
        Mix_Chunk* chunk = nullptr;
    };
    _Mix_Music* loadMusic(const std::string& path);
    Mix_Chunk* loadChunk(const std::string& path);
    std::string resolve(const std::string& path) const;
    void reportOnce(const std::string& path, const char* why);
    int channelOf(unsigned id) const;
    void applyChannelVolume(int channel);

    PathResolver resolver_;
    bool open_ = false;
    std::map<std::string, _Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> failed_;
    std::vector<Channel> channels_;
    _Mix_Music* current_ = nullptr;
    float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
    unsigned nextId_ = 1;
    MixLimiter limiter_;
    std::atomic<bool> limiting_{true};
    int mixChannels_ = 2;
    bool floatMix_ = false;
};

}  // namespace eng

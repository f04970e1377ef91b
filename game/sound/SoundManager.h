#pragma once
// The one way screens play music and effects. Its rule over the engine's audio: nothing starts
// while the profile's matching volume is exactly 0. The profile hands every volume change here.
// So that many bursts at once never pile up into noise, while the profile's sound limit is on
// (the default) one effect sounds at most kVoicesPerEffect times at once (a new start stops its
// oldest voice) and at most kStartsPerFrame effects start in one frame (the rest are skipped),
// and the engine keeps its final mix under full scale.
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "game/profile/PlayerInfo.h"

namespace eng {
class AudioEngine;
}

class SoundManager : public VolumeListener {
public:
    static constexpr uint32_t kNoEffect = 0xffffffffu;
    static constexpr std::size_t kVoicesPerEffect = 3;
    static constexpr int kStartsPerFrame = 4;

    // Created on first use. It follows the process's profile, even one put in place later: it
    // reads that profile's volumes and hears its volume changes.
    static SoundManager* getInstance();
    static void destroyInstance();

    // Neither is owned. A null audio engine means the director's, looked up on every call (the
    // program may swap it for a real one at any time); a null profile the process's.
    SoundManager(eng::AudioEngine* audio, PlayerInfo* profile);
    ~SoundManager() override;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The engine sounds go to (null: the director's); the profile's volumes are applied to it.
    void setAudioEngine(eng::AudioEngine* audio);
    eng::AudioEngine* getAudioEngine() const;

    void playBackgroundSound(const std::string& path, bool loop);
    // kNoEffect when nothing was started.
    uint32_t playEffectSound(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                             float gain = 1.0f);
    void stopEffectSound(uint32_t id);
    void setBackgroundSoundVolume(float v) override;
    void setEffectSoundVolume(float v) override;

    // Voices of this effect still sounding, oldest first (as far as the limits keep count).
    std::size_t voicesOf(const std::string& path);

private:
    PlayerInfo* profile() const;
    // False when this frame has had its share of starts; makes room for one more voice of path.
    bool admit(eng::AudioEngine* audio, const std::string& path);

    static SoundManager* m_Instance;
    eng::AudioEngine* audio_;
    PlayerInfo* profile_;
    PlayerInfo* listeningTo_ = nullptr;  // the process's profile this instance is registered with
    std::map<std::string, std::deque<uint32_t>> voices_;
    std::uint64_t frame_ = ~std::uint64_t(0);
    int startsThisFrame_ = 0;
};

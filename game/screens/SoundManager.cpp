/*
 * Stands between the game and the audio engine, and follows the volumes in the player's profile.
 * The shared instance starts without an engine and registers itself as the profile's volume
 * listener; setAudioEngine attaches the engine later and gives it the current volumes. Until then,
 * play requests are dropped.
 */
#include "game/screens/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

SoundManager* SoundManager::m_Instance = nullptr;

SoundManager* SoundManager::getInstance() {
    if (!m_Instance) {
        m_Instance = new SoundManager(nullptr, PlayerInfo::getInstance());
        PlayerInfo::getInstance()->setVolumeListener(m_Instance);
    }
    return m_Instance;
}

void SoundManager::destroyInstance() {
    // The pointer is cleared after the delete, because the destructor compares itself with it to
    // decide whether to unregister the listener.
    delete m_Instance;
    m_Instance = nullptr;
}

SoundManager::SoundManager(eng::AudioEngine* audio, PlayerInfo* profile) : audio_(audio), profile_(profile) {}

SoundManager::~SoundManager() {
    if (this == m_Instance && profile_) profile_->setVolumeListener(nullptr);
}

void SoundManager::setAudioEngine(eng::AudioEngine* audio) {
    audio_ = audio;
    // A newly attached engine, or a detached one, allows the missing-engine message to be logged
    // once more.
    reportedNoAudio_ = false;
    if (audio_ && profile_) {
        audio_->setBackgroundMusicVolume(profile_->getBackMusicVolume());
        audio_->setEffectsVolume(profile_->getEffectMusicVolume());
    }
}

bool SoundManager::haveAudio() {
    if (audio_) return true;
    if (!reportedNoAudio_) eng::log("SoundManager: no audio engine attached; sounds stay silent");
    reportedNoAudio_ = true;
    return false;
}

void SoundManager::playBackgroundSound(const std::string& path, bool loop) {
    // At volume zero the track is not started at all, instead of playing unheard.
    if (profile_ && profile_->getBackMusicVolume() == 0.0f) return;
    if (haveAudio()) audio_->playBackgroundMusic(path, loop);
}

uint32_t SoundManager::playEffectSound(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (profile_ && profile_->getEffectMusicVolume() == 0.0f) return kNoEffect;
    if (!haveAudio()) return kNoEffect;
    return audio_->playEffect(path, loop, pitch, pan, gain);
}

void SoundManager::stopEffectSound(uint32_t id) {
    // Takes whatever playEffectSound returned, including kNoEffect for a sound that never started.
    if (id != kNoEffect && audio_) audio_->stopEffect(id);
}

void SoundManager::setBackgroundSoundVolume(float v) {
    if (audio_) audio_->setBackgroundMusicVolume(v);
}

void SoundManager::setEffectSoundVolume(float v) {
    if (audio_) audio_->setEffectsVolume(v);
}

#include "game/sound/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

SoundManager* SoundManager::m_Instance = nullptr;

SoundManager* SoundManager::getInstance() {
    if (!m_Instance) m_Instance = new SoundManager(nullptr, nullptr);
    // A profile put in place since the last call learns where to send its volumes.
    PlayerInfo* current = PlayerInfo::getInstance();
    if (m_Instance->listeningTo_ != current) {
        m_Instance->listeningTo_ = current;
        current->setVolumeListener(m_Instance);
    }
    return m_Instance;
}

void SoundManager::destroyInstance() {
    delete m_Instance;
    m_Instance = nullptr;
}

SoundManager::SoundManager(eng::AudioEngine* audio, PlayerInfo* profile) : audio_(audio), profile_(profile) {}

SoundManager::~SoundManager() {
    // Only while it is still the process's profile: an earlier one may be gone.
    if (listeningTo_ && listeningTo_ == PlayerInfo::getInstance()) listeningTo_->setVolumeListener(nullptr);
}

PlayerInfo* SoundManager::profile() const { return profile_ ? profile_ : PlayerInfo::getInstance(); }

eng::AudioEngine* SoundManager::getAudioEngine() const {
    return audio_ ? audio_ : eng::Director::getInstance()->getAudioEngine();
}

void SoundManager::setAudioEngine(eng::AudioEngine* audio) {
    audio_ = audio;
    setBackgroundSoundVolume(profile()->getBackMusicVolume());
    setEffectSoundVolume(profile()->getEffectMusicVolume());
}

void SoundManager::playBackgroundSound(const std::string& path, bool loop) {
    if (profile()->getBackMusicVolume() == 0.0f) return;
    if (eng::AudioEngine* audio = getAudioEngine()) audio->playBackgroundMusic(path, loop);
}

uint32_t SoundManager::playEffectSound(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (profile()->getEffectMusicVolume() == 0.0f) return kNoEffect;
    eng::AudioEngine* audio = getAudioEngine();
    return audio ? audio->playEffect(path, loop, pitch, pan, gain) : kNoEffect;
}

void SoundManager::stopEffectSound(uint32_t id) {
    if (id == kNoEffect) return;
    if (eng::AudioEngine* audio = getAudioEngine()) audio->stopEffect(id);
}

void SoundManager::setBackgroundSoundVolume(float v) {
    if (eng::AudioEngine* audio = getAudioEngine()) audio->setBackgroundMusicVolume(v);
}

void SoundManager::setEffectSoundVolume(float v) {
    if (eng::AudioEngine* audio = getAudioEngine()) audio->setEffectsVolume(v);
}

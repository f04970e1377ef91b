/*
 * Passes music and effect starts on to an audio engine and drops those the profile's volumes or
 * limits rule out. Unless an engine or profile was handed in, both are looked up again on each
 * call, so a replaced one is picked up without a restart. playEffectSound asks admit for room
 * first and then records the new id in voices_, which admit and voicesOf read back. Ids of ended
 * voices stay in that map until admit next runs for the same path or setAudioEngine clears it.
 */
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
    // A new engine starts its own count: the director's frame numbers may start over with it.
    voices_.clear();
    // All bits set means no frame seen yet, so the next admit finds a different number and
    // restarts the count, even at frame 0.
    frame_ = ~std::uint64_t(0);
    startsThisFrame_ = 0;
    setBackgroundSoundVolume(profile()->getBackMusicVolume());
    setEffectSoundVolume(profile()->getEffectMusicVolume());
    // The lookup is repeated because a null argument means the director's engine, which needs the
    // settings too.
    if (eng::AudioEngine* engine = getAudioEngine()) engine->setMixLimiter(profile()->getSoundLimit());
}

void SoundManager::playBackgroundSound(const std::string& path, bool loop) {
    if (profile()->getBackMusicVolume() == 0.0f) return;
    if (eng::AudioEngine* audio = getAudioEngine()) audio->playBackgroundMusic(path, loop);
}

uint32_t SoundManager::playEffectSound(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (profile()->getEffectMusicVolume() == 0.0f) return kNoEffect;
    eng::AudioEngine* audio = getAudioEngine();
    if (!audio) return kNoEffect;
    const bool limited = profile()->getSoundLimit();
    if (limited && !admit(audio, path)) return kNoEffect;
    const uint32_t id = audio->playEffect(path, loop, pitch, pan, gain);
    // A start the engine turned down uses up none of the frame's share. With the limit off, starts
    // are not recorded, so voicesOf does not count them.
    if (limited && id != kNoEffect) {
        voices_[path].push_back(id);
        ++startsThisFrame_;
    }
    return id;
}

bool SoundManager::admit(eng::AudioEngine* audio, const std::string& path) {
    const std::uint64_t frame = eng::Director::getInstance()->getTotalFrames();
    if (frame != frame_) {
        frame_ = frame;
        startsThisFrame_ = 0;
    }
    if (startsThisFrame_ >= kStartsPerFrame) return false;
    std::deque<uint32_t>& ids = voices_[path];
    // Ended voices go first, so that only sounding ones count towards the limit. Erasing from a
    // deque invalidates its iterators, so the loop continues from the one erase returns.
    for (auto it = ids.begin(); it != ids.end();) it = audio->isEffectPlaying(*it) ? it + 1 : ids.erase(it);
    // The newest replaces the oldest.
    while (ids.size() >= kVoicesPerEffect) {
        // With a limit of 3 and ids 5, 6 and 7 sounding, 5 is stopped and 6 and 7 stay, which
        // leaves room for the id playEffectSound appends.
        audio->stopEffect(ids.front());
        ids.pop_front();
    }
    return true;
}

std::size_t SoundManager::voicesOf(const std::string& path) {
    eng::AudioEngine* audio = getAudioEngine();
    // find, unlike the index operator, adds no empty entry for a path that was never played.
    auto it = voices_.find(path);
    if (!audio || it == voices_.end()) return 0;
    std::size_t n = 0;
    for (uint32_t id : it->second) n += audio->isEffectPlaying(id);
    return n;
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

/*
 * Keeps a log of audio calls beside a small model of what would be sounding. Events are stamped
 * with the frame and time counted by update(), so the clock stands still between updates. expire()
 * then ends sounds that do not loop and have a known length, comparing the clock with their start
 * times. Pauses are kept out of that sum in two ways: music adds up its paused time, while effects
 * have their start moved forward.
 */
#include "engine/audio/RecordingAudio.h"

#include "engine/base/Log.h"

namespace eng {

// The reference points into events_ and holds only until the next event is added, so callers fill
// in the remaining fields straight away.
AudioEvent& RecordingAudio::record(AudioEvent::Kind kind, const std::string& path) {
    AudioEvent e;
    e.kind = kind;
    e.path = path;
    e.frame = frame_;
    e.time = time_;
    events_.push_back(std::move(e));
    return events_.back();
}

bool RecordingAudio::playable(const std::string& path) {
    if (path.empty() || unplayable_.count(path)) {
        // One line per file, however often the game asks for it.
        if (reported_.insert(path).second) log("audio: cannot load '%s'", path.c_str());
        return false;
    }
    return true;
}

void RecordingAudio::preloadBackgroundMusic(const std::string& path) {
    // The result is ignored: an unplayable file gets its log line, yet the preload is still
    // recorded, unlike a play.
    playable(path);
    record(AudioEvent::Kind::PreloadMusic, path).volume = musicVolume_;
}

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
    // The old track ends even when the new one cannot be played; in that case no event is
    // recorded.
    music_.clear();
    musicPaused_ = false;
    if (!playable(path)) return;
    music_ = path;
    musicLoop_ = loop;
    musicStartedAt_ = time_;
    musicPausedFor_ = 0;
    auto& e = record(AudioEvent::Kind::PlayMusic, path);
    e.loop = loop;
    e.volume = musicVolume_;
}

void RecordingAudio::stopBackgroundMusic() {
    // Recorded before the name is cleared, so the event says which track was stopped, or has an
    // empty path if there was none.
    record(AudioEvent::Kind::StopMusic, music_).volume = musicVolume_;
    music_.clear();
    musicPaused_ = false;
}

void RecordingAudio::pauseBackgroundMusic() {
    record(AudioEvent::Kind::PauseMusic, music_).volume = musicVolume_;
    // A second pause is recorded but must not move musicPausedAt_, or the time already spent
    // paused would be lost.
    if (!music_.empty() && !musicPaused_) {
        musicPaused_ = true;
        musicPausedAt_ = time_;
    }
}

void RecordingAudio::resumeBackgroundMusic() {
    record(AudioEvent::Kind::ResumeMusic, music_).volume = musicVolume_;
    if (musicPaused_) {
        musicPaused_ = false;
        // Music started at 10, paused at 12 and resumed at 15 has 3 s set aside, so a 5 s track
        // ends at 18.
        musicPausedFor_ += time_ - musicPausedAt_;
    }
}

bool RecordingAudio::isBackgroundMusicPlaying() const { return !music_.empty() && !musicPaused_; }

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    record(AudioEvent::Kind::MusicVolume, music_).volume = musicVolume_;
}

void RecordingAudio::preloadEffect(const std::string& path) {
    playable(path);
    record(AudioEvent::Kind::PreloadEffect, path).volume = effectsVolume_;
}

void RecordingAudio::unloadEffect(const std::string& path) {
    record(AudioEvent::Kind::UnloadEffect, path);
    // Every running effect of this file ends with it, looped ones included.
    for (auto it = effects_.begin(); it != effects_.end();) {
        it = it->second.path == path ? effects_.erase(it) : std::next(it);
    }
}

unsigned RecordingAudio::playEffect(const std::string& path, bool loop, float, float, float gain) {
    if (!playable(path)) return kInvalidEffectId;
    unsigned id = nextId_++;
    // Wraps to 1, so neither 0 nor the invalid id is handed out.
    if (nextId_ == kInvalidEffectId) nextId_ = 1;
    effects_[id] = Effect{path, loop, time_};
    auto& e = record(AudioEvent::Kind::PlayEffect, path);
    e.id = id;
    e.loop = loop;
    // The volume is fixed at the moment of the call: effects volume 0.8 with gain 0.5 records 0.4,
    // and a gain above 1 counts as 1.
    e.volume = effectsVolume_ * clampVolume(gain);
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    if (id == kInvalidEffectId) return;
    auto it = effects_.find(id);
    // An id that has ended or was never given out is still recorded, with an empty path.
    auto& e = record(AudioEvent::Kind::StopEffect, it != effects_.end() ? it->second.path : "");
    e.id = id;
    if (it != effects_.end()) effects_.erase(it);
}

void RecordingAudio::stopAllEffects() {
    record(AudioEvent::Kind::StopAllEffects);
    effects_.clear();
}

void RecordingAudio::pauseAllEffects() {
    record(AudioEvent::Kind::PauseEffects);
    effectsPaused_ = true;
}

void RecordingAudio::resumeAllEffects() {
    record(AudioEvent::Kind::ResumeEffects);
    effectsPaused_ = false;
}

// Paused effects still count as playing, since pausing leaves them in the map.
bool RecordingAudio::isEffectPlaying(unsigned id) const { return effects_.count(id) > 0; }

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record(AudioEvent::Kind::EffectsVolume).volume = effectsVolume_;
}

void RecordingAudio::update(float dt) {
    ++frame_;
    // The flag covers the whole engine, so an effect started during the pause also waits for the
    // resume.
    if (effectsPaused_) {
        // Paused effects keep their place: push their start along with the clock.
        for (auto& [id, fx] : effects_) fx.startedAt += dt;
    }
    time_ += dt;
    // Runs after the clock has moved, so a 1 s effect started at 2 ends in the update that reaches
    // 3.
    expire();
}

void RecordingAudio::expire() {
    if (!music_.empty() && !musicLoop_ && !musicPaused_) {
        auto it = lengths_.find(music_);
        if (it != lengths_.end() && time_ - musicStartedAt_ - musicPausedFor_ >= it->second) {
            music_.clear();
        }
    }
    for (auto it = effects_.begin(); it != effects_.end();) {
        auto len = lengths_.find(it->second.path);
        bool over = !it->second.loop && len != lengths_.end() && time_ - it->second.startedAt >= len->second;
        it = over ? effects_.erase(it) : std::next(it);
    }
}

// Also forgets the unplayable marks, the lengths and which files were already logged, so a test
// must set them up again.
void RecordingAudio::reset() { *this = RecordingAudio(); }

void RecordingAudio::markUnplayable(const std::string& path) { unplayable_.insert(path); }

void RecordingAudio::setLength(const std::string& path, double seconds) { lengths_[path] = seconds; }

std::vector<AudioEvent> RecordingAudio::eventsOf(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> out;
    for (const auto& e : events_) {
        if (e.kind == kind) out.push_back(e);
    }
    return out;
}

int RecordingAudio::effectPlayCount(const std::string& path) const {
    int n = 0;
    for (const auto& e : events_) n += e.kind == AudioEvent::Kind::PlayEffect && e.path == path;
    return n;
}

std::size_t RecordingAudio::playingEffectCount() const { return effects_.size(); }

}  // namespace eng

/*
 * Plays music and effects through SDL_mixer, loading files on first use and caching them by path.
 * A started effect is known by an id, kept in a table with one entry per mixer channel. Volumes
 * are held here and pushed to the mixer when they change. A callback on the audio thread runs the
 * finished mix through the limiter. When no device opens, calls stay silent but ids are still
 * handed out and volumes still kept.
 */
#include "engine/backend/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/WorkCounts.h"

namespace eng {

namespace {
constexpr int kStartChannels = 32;

// Scales 0..1 to the mixer's 0..128: 0.5 gives 64, while 0.003 rounds to 0 and is lifted to 1.
int mixVolume(float v) {
    // Keep a tiny non-zero volume audible rather than rounding it to silence.
    int m = static_cast<int>(std::lround(clampVolume(v) * MIX_MAX_VOLUME));
    return v > 0 && m == 0 ? 1 : m;
}
}  // namespace

SdlAudio::SdlAudio(PathResolver resolver) : resolver_(std::move(resolver)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio device (%s); running silent", SDL_GetError());
        return;
    }
    // SDL chooses its sample converters on the process's first conversion, and two threads making
    // their first one at once can find none chosen: a sound loading then fails and is never tried
    // again in the run. One conversion now, before the device thread runs, makes the choice.
    SDL_AudioCVT warmUp;
    SDL_BuildAudioCVT(&warmUp, AUDIO_S16SYS, 1, 22050, AUDIO_F32SYS, 2, 44100);
    Mix_Init(MIX_INIT_MP3);
    // Mixed in float, so that the limiter sees the true sum of the voices.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        log("audio: no audio device (%s); running silent", Mix_GetError());
        // The destructor does nothing unless open_ is set, so a failed open undoes its own setup
        // here.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    int rate = 44100, channels = 2;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) != 0) {
        // The limiter works out its release step from the sample rate, so it is rebuilt with the
        // rate the mixer reports.
        limiter_ = MixLimiter(rate);
        mixChannels_ = channels;
        floatMix_ = format == AUDIO_F32SYS;
    }
    // The audio thread may call back as soon as this is set, so the limiter fields must be filled
    // in before it.
    Mix_SetPostMix(&SdlAudio::postMix, this);
    // The table takes the count the mixer reports, so that its indexes match the mixer's channels,
    // here and when playEffect doubles them from 32 to 64.
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kStartChannels)));
    Mix_VolumeMusic(mixVolume(musicVolume_));
}

void SdlAudio::postMix(void* self, unsigned char* stream, int bytes) {
    // On the audio thread, under the mixer's lock.
    auto* audio = static_cast<SdlAudio*>(self);
    if (!audio->floatMix_ || !audio->limiting_ || audio->mixChannels_ <= 0) return;
    // A stereo float buffer of 8192 bytes is 8192 / 4 / 2 = 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / audio->mixChannels_;
    audio->limiter_.process(reinterpret_cast<float*>(stream), frames, audio->mixChannels_);
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // The callback holds a pointer to this object, so it goes first; playback then stops before
    // the sounds are freed, and the mixer closes after that.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, m] : music_) Mix_FreeMusic(m);
    for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::resolve(const std::string& path) const { return resolver_ ? resolver_(path) : path; }

void SdlAudio::reportOnce(const std::string& path, const char* why) {
    if (failed_.insert(path).second) log("audio: cannot load '%s': %s", path.c_str(), why);
}

_Mix_Music* SdlAudio::loadMusic(const std::string& path) {
    // Music and effects share failed_, so a path that failed as one is not tried again as the
    // other, even if the file turns up later.
    if (!open_ || failed_.count(path)) return nullptr;
    if (auto it = music_.find(path); it != music_.end()) return it->second;
    std::string file = resolve(path);
    if (file.empty()) {
        reportOnce(path, "no such file");
        return nullptr;
    }
    ++workCounts().soundsLoaded;
    Mix_Music* m = Mix_LoadMUS(file.c_str());
    if (!m) {
        reportOnce(path, Mix_GetError());
        return nullptr;
    }
    music_[path] = m;
    return m;
}

Mix_Chunk* SdlAudio::loadChunk(const std::string& path) {
    if (!open_ || failed_.count(path)) return nullptr;
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    std::string file = resolve(path);
    if (file.empty()) {
        reportOnce(path, "no such file");
        return nullptr;
    }
    ++workCounts().soundsLoaded;
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) {
        reportOnce(path, Mix_GetError());
        return nullptr;
    }
    chunks_[path] = c;
    return c;
}

void SdlAudio::preloadBackgroundMusic(const std::string& path) { loadMusic(path); }

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
    if (!open_) return;
    Mix_Music* m = loadMusic(path);
    if (!m) {
        // Asking for a track that cannot play still ends the previous one.
        Mix_HaltMusic();
        current_ = nullptr;
        return;
    }
    Mix_HaltMusic();
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        log("audio: cannot play '%s': %s", path.c_str(), Mix_GetError());
        current_ = nullptr;
        return;
    }
    current_ = m;
    Mix_VolumeMusic(mixVolume(musicVolume_));
}

void SdlAudio::stopBackgroundMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    current_ = nullptr;
}

void SdlAudio::pauseBackgroundMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    if (open_) Mix_ResumeMusic();
}

// current_ stays set when a track ends by itself, so the mixer has to be asked as well.
bool SdlAudio::isBackgroundMusicPlaying() const {
    return open_ && current_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

void SdlAudio::preloadEffect(const std::string& path) { loadChunk(path); }

void SdlAudio::unloadEffect(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    // A record can outlast its sound, so finished channels are cleared too; no record may point at
    // the chunk once it is freed.
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        if (channels_[ch].chunk == it->second) {
            Mix_HaltChannel(static_cast<int>(ch));
            channels_[ch] = Channel{};
        }
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

unsigned SdlAudio::playEffect(const std::string& path, bool loop, float, float, float gain) {
    unsigned id = nextId_++;
    // Ids wrap to 1 before reaching kInvalidEffectId, so that value keeps its meaning of nothing
    // started.
    if (nextId_ == kInvalidEffectId) nextId_ = 1;
    if (!open_) return id;  // silent: the game carries on as if it sounded
    Mix_Chunk* c = loadChunk(path);
    if (!c) return kInvalidEffectId;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) {
        // Every channel busy: grow rather than drop the sound.
        channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(channels_.size()) * 2)));
        ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (ch < 0) {
        log("audio: cannot play '%s': %s", path.c_str(), Mix_GetError());
        return kInvalidEffectId;
    }
    // Overwriting the record retires the id of the sound that had the channel before, so a late
    // stopEffect with that id cannot cut off the new one.
    channels_[static_cast<std::size_t>(ch)] = Channel{id, clampVolume(gain), c};
    applyChannelVolume(ch);
    return id;
}

// With no device the table is empty and this gives -1, which is why stopEffect and isEffectPlaying
// need no open_ check.
int SdlAudio::channelOf(unsigned id) const {
    if (id == kInvalidEffectId) return -1;
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        if (channels_[ch].id == id) return static_cast<int>(ch);
    }
    return -1;
}

void SdlAudio::applyChannelVolume(int ch) {
    // Effects volume 0.5 and gain 0.5 give 0.25, or 32 of 128. The gain is kept apart so that
    // setEffectsVolume can scale it afresh.
    Mix_Volume(ch, mixVolume(effectsVolume_ * channels_[static_cast<std::size_t>(ch)].gain));
}

void SdlAudio::stopEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channels_[static_cast<std::size_t>(ch)] = Channel{};
}

void SdlAudio::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& c : channels_) c = Channel{};
}

void SdlAudio::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void SdlAudio::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

bool SdlAudio::isEffectPlaying(unsigned id) const {
    int ch = channelOf(id);
    // A finished sound keeps its record until the channel is reused, so finding the id does not
    // prove it still plays.
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (!open_) return;
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) applyChannelVolume(static_cast<int>(ch));
}

}  // namespace eng

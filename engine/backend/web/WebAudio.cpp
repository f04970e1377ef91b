/*
 * Plays music and effects in a browser through one audio graph kept in Module.orbelaAudio. The
 * EM_JS functions own that graph, and the WebAudio methods call them once the resolver has turned
 * asset names into files. An effect runs from its source through its own gain and the shared
 * effects gain into the mix; music runs from a media element through the music gain into the same
 * mix, which ends at the limiter or directly at the output. Each effect id has an entry in voices,
 * 'pending' while its file decodes and a playing source afterwards. The constructor opens the
 * graph and the destructor closes it, so all instances alive together would share one.
 */
#include "engine/backend/web/WebAudio.h"

#include <emscripten.h>

#include "engine/base/Log.h"

// The page's side: one AudioContext, effects decoded once per file, the music on a media element.
EM_JS(void, orbela_audio_open, (), {
  if (Module.orbelaAudio) return;
  const AC = window.AudioContext || window.webkitAudioContext;
  const a = Module.orbelaAudio = {
    ctx: AC ? new AC() : null, buffers: {}, decoding: {}, voices: {}, music: null, musicPath: '',
    musicWanted: false, musicVolume: 1, effectsVolume: 1, paused: false, limiting: true,
  };
  if (!a.ctx) return;
  a.mix = a.ctx.createGain();
  a.effects = a.ctx.createGain();
  a.effects.connect(a.mix);
  a.musicGain = a.ctx.createGain();
  a.musicGain.connect(a.mix);
  // The desktop's limiter: nothing over -1 dBFS, the gain back within about 0.12 s.
  a.limiter = a.ctx.createDynamicsCompressor();
  a.limiter.threshold.value = -1; a.limiter.knee.value = 0; a.limiter.ratio.value = 20;
  a.limiter.attack.value = 0; a.limiter.release.value = 0.12;
  a.limiter.connect(a.ctx.destination);
  a.route = function () {
    // connect adds to the existing connections, so without this the mix would reach the output by
    // both ways after a switch.
    a.mix.disconnect();
    a.mix.connect(a.limiting ? a.limiter : a.ctx.destination);
  };
  a.route();
  a.bytes = function (path) {
    // readFile throws when the file is missing; null lets the callers report that as a failure.
    try { return FS.readFile(path); } catch (e) { return null; }
  };
  a.decode = function (path) {
    // Requests for a file already decoded or being decoded share that one decode.
    if (a.buffers[path] || a.decoding[path]) return;
    const bytes = a.bytes(path);
    if (!bytes) return;
    // Holds the plays that wait for this file. It is created only once the bytes were read, which
    // is how orbela_audio_play_effect recognises a missing file.
    a.decoding[path] = [];
    // decodeAudioData takes over the buffer it is given, and bytes may be a view into a larger
    // one, so it gets its own exact copy.
    const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    a.ctx.decodeAudioData(copy, function (buffer) {
      a.buffers[path] = buffer;
      // A voice stopped while waiting is no longer 'pending' and stays silent. A play asked for at
      // 10.00 s starts if the decode ends at 10.10 s, but at 10.40 s its entry is removed instead.
      const waiting = a.decoding[path] || [];
      delete a.decoding[path];
      // Only a play asked for a moment ago still sounds; a later one would be out of step.
      waiting.forEach(function (w) { if (a.ctx.currentTime - w.at < 0.25 && a.voices[w.id] === 'pending') a.start(w.id, path, w.loop, w.gain); else delete a.voices[w.id]; });
    }, function () {
      // Dropping the list lets a later request try the file again, and dropping the voices stops
      // them from counting as playing.
      const waiting = a.decoding[path] || [];
      delete a.decoding[path];
      waiting.forEach(function (w) { delete a.voices[w.id]; });
      console.warn('audio: cannot decode ' + path);
    });
  };
  a.start = function (id, path, loop, gain) {
    // A source node can be started only once, so each play makes a new one around the shared
    // decoded buffer.
    const s = a.ctx.createBufferSource();
    s.buffer = a.buffers[path];
    s.loop = loop;
    // Effects are paused by a playback rate of 0. One started during a pause stays at its first
    // sample until the resume sets the rate to 1.
    if (a.paused) s.playbackRate.value = 0;
    const g = a.ctx.createGain();
    g.gain.value = gain;
    s.connect(g); g.connect(a.effects);
    // This fires after stop() too, possibly late, so the source is compared before the entry is
    // removed: the id may belong to another voice by then.
    s.onended = function () { if (a.voices[id] && a.voices[id].source === s) delete a.voices[id]; };
    a.voices[id] = {source: s, gain: g};
    s.start();
  };
  a.playMusic = function () {
    if (!a.music || !a.musicWanted) return;
    const p = a.music.play();
    if (p && p.catch) p.catch(function () {});  // before the first touch: started by the unlock
  };
  // Browsers start audio on a gesture only.
  const unlock = function () {
    // resume() finishes later, so the first gesture usually still finds the context suspended. The
    // listeners stay until a gesture sees it running.
    if (a.ctx.state !== 'running') a.ctx.resume();
    a.playMusic();
    if (a.ctx.state === 'running') ['pointerdown', 'touchend', 'keydown'].forEach(function (t) { window.removeEventListener(t, unlock, true); });
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (t) { window.addEventListener(t, unlock, true); });
});

EM_JS(void, orbela_audio_close, (), {
  const a = Module.orbelaAudio;
  if (!a) return;
  if (a.music) { a.music.pause(); a.music = null; }
  if (a.ctx) a.ctx.close();
  Module.orbelaAudio = null;
});

EM_JS(void, orbela_audio_preload_effect, (const char* path), {
  const a = Module.orbelaAudio;
  if (a && a.ctx) a.decode(UTF8ToString(path));
});

// Effects already sounding hold the buffer themselves and play to their end.
EM_JS(void, orbela_audio_unload_effect, (const char* path), {
  const a = Module.orbelaAudio;
  if (a) delete a.buffers[UTF8ToString(path)];
});

// Returns 1 when the effect has started or waits for its decode, 0 when there is no audio context
// or no readable file. The decode callbacks run after this function returns, so the waiting list
// is still there for the push.
EM_JS(int, orbela_audio_play_effect, (unsigned id, const char* path, int loop, double gain), {
  const a = Module.orbelaAudio;
  if (!a || !a.ctx) return 0;
  const p = UTF8ToString(path);
  if (a.buffers[p]) { a.start(id, p, !!loop, gain); return 1; }
  a.decode(p);
  if (!a.decoding[p]) return 0;
  a.voices[id] = 'pending';
  a.decoding[p].push({id: id, loop: !!loop, gain: gain, at: a.ctx.currentTime});
  return 1;
});

// A pending voice has no source yet; removing its entry is enough to keep the decode callback from
// starting it.
EM_JS(void, orbela_audio_stop_effect, (unsigned id), {
  const a = Module.orbelaAudio;
  if (!a) return;
  const v = a.voices[id];
  delete a.voices[id];
  if (v && v.source) { try { v.source.stop(); } catch (e) {} }
});

EM_JS(void, orbela_audio_stop_all, (), {
  const a = Module.orbelaAudio;
  if (!a) return;
  Object.keys(a.voices).forEach(function (id) {
    const v = a.voices[id];
    if (v && v.source) { try { v.source.stop(); } catch (e) {} }
  });
  a.voices = {};
});

// The flag is stored as well, so that effects started during the pause also begin at rate 0.
EM_JS(void, orbela_audio_pause_effects, (int paused), {
  const a = Module.orbelaAudio;
  if (!a) return;
  a.paused = !!paused;
  Object.keys(a.voices).forEach(function (id) {
    const v = a.voices[id];
    if (v && v.source) v.source.playbackRate.value = paused ? 0 : 1;
  });
});

// Pending and paused effects count as playing.
EM_JS(int, orbela_audio_effect_playing, (unsigned id), {
  const a = Module.orbelaAudio;
  return a && a.voices[id] ? 1 : 0;
});

EM_JS(void, orbela_audio_volumes, (double music, double effects), {
  const a = Module.orbelaAudio;
  if (!a || !a.ctx) return;
  a.musicGain.gain.value = music;
  a.effects.gain.value = effects;
});

EM_JS(void, orbela_audio_limiter, (int on), {
  const a = Module.orbelaAudio;
  if (!a || !a.ctx) return;
  a.limiting = !!on;
  a.route();
});

// The current track is stopped before anything else, so it ends even when the new one cannot be
// read. A call without a path stops there and counts as success. The object URL is made once per
// path and reused. Each play takes a new media element, because an element can be tied to a graph
// only once.
EM_JS(int, orbela_audio_music, (const char* path, int loop), {
  const a = Module.orbelaAudio;
  if (!a || !a.ctx) return 0;
  const p = UTF8ToString(path);
  if (a.music) { a.music.pause(); a.music = null; }
  a.musicWanted = false;
  if (!p) return 1;
  const bytes = a.bytes(p);
  if (!bytes) return 0;
  // A media element decodes as it plays: a long track is never decoded whole.
  if (!a.musicUrls) a.musicUrls = {};
  if (!a.musicUrls[p]) a.musicUrls[p] = URL.createObjectURL(new Blob([bytes], {type: 'audio/mpeg'}));
  const m = new Audio(a.musicUrls[p]);
  m.loop = !!loop;
  a.ctx.createMediaElementSource(m).connect(a.musicGain);
  a.music = m;
  a.musicPath = p;
  a.musicWanted = true;
  a.playMusic();
  return 1;
});

// The wish is recorded besides pausing the element, so the unlock gesture does not start a track
// that was paused.
EM_JS(void, orbela_audio_music_pause, (int paused), {
  const a = Module.orbelaAudio;
  if (!a || !a.music) return;
  a.musicWanted = !paused;
  if (paused) a.music.pause(); else a.playMusic();
});

// This goes by musicWanted, so a track still waiting for the first gesture already counts as
// playing. A looping track never reaches ended.
EM_JS(int, orbela_audio_music_playing, (), {
  const a = Module.orbelaAudio;
  return a && a.music && a.musicWanted && !a.music.ended ? 1 : 0;
});

namespace eng {

WebAudio::WebAudio(PathResolver resolver) : resolver_(std::move(resolver)) { orbela_audio_open(); }

WebAudio::~WebAudio() { orbela_audio_close(); }

// Returns an empty string for a missing file. insert() reports whether the path is new to
// missing_, so each missing path is logged once however often it is asked for.
std::string WebAudio::resolve(const std::string& path) {
    std::string file = resolver_ ? resolver_(path) : path;
    if (file.empty() && missing_.insert(path).second) log("audio: cannot load '%s': no such file", path.c_str());
    return file;
}

void WebAudio::preloadBackgroundMusic(const std::string& path) { (void)path; }  // streamed when played

void WebAudio::playBackgroundMusic(const std::string& path, bool loop) {
    const std::string file = resolve(path);
    musicPaused_ = false;
    // When the new track cannot be found or started, the old one is stopped rather than left
    // playing.
    if (file.empty() || !orbela_audio_music(file.c_str(), loop ? 1 : 0)) orbela_audio_music("", 0);
}

void WebAudio::stopBackgroundMusic() { orbela_audio_music("", 0); }

void WebAudio::pauseBackgroundMusic() {
    musicPaused_ = true;
    orbela_audio_music_pause(1);
}

void WebAudio::resumeBackgroundMusic() {
    musicPaused_ = false;
    orbela_audio_music_pause(0);
}

bool WebAudio::isBackgroundMusicPlaying() const { return orbela_audio_music_playing() != 0; }

void WebAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    orbela_audio_volumes(musicVolume_, effectsVolume_);
}

void WebAudio::preloadEffect(const std::string& path) {
    const std::string file = resolve(path);
    if (!file.empty()) orbela_audio_preload_effect(file.c_str());
}

// The resolver is called directly, not through resolve, so unloading an unknown file neither logs
// nor marks it as missing.
void WebAudio::unloadEffect(const std::string& path) {
    const std::string file = resolver_ ? resolver_(path) : path;
    if (!file.empty()) orbela_audio_unload_effect(file.c_str());
}

// Pitch and pan have no effect here. An id is used up even when the play fails, and the caller
// then gets kInvalidEffectId.
unsigned WebAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    (void)pitch;
    (void)pan;
    const std::string file = resolve(path);
    if (file.empty()) return kInvalidEffectId;
    const unsigned id = nextId_++;
    // Keeps a counter that has come round from handing out the value that means failure.
    if (nextId_ == kInvalidEffectId) nextId_ = 1;
    return orbela_audio_play_effect(id, file.c_str(), loop ? 1 : 0, clampVolume(gain)) ? id : kInvalidEffectId;
}

void WebAudio::stopEffect(unsigned id) {
    if (id != kInvalidEffectId) orbela_audio_stop_effect(id);
}

void WebAudio::stopAllEffects() { orbela_audio_stop_all(); }
void WebAudio::pauseAllEffects() { orbela_audio_pause_effects(1); }
void WebAudio::resumeAllEffects() { orbela_audio_pause_effects(0); }

bool WebAudio::isEffectPlaying(unsigned id) const {
    return id != kInvalidEffectId && orbela_audio_effect_playing(id) != 0;
}

// This multiplies with the gain given to each effect: an effect played at 0.5 under a volume of
// 0.4 sounds at 0.2. Both volumes are sent because the page's function sets both gains.
void WebAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    orbela_audio_volumes(musicVolume_, effectsVolume_);
}

void WebAudio::setMixLimiter(bool on) { orbela_audio_limiter(on ? 1 : 0); }

}  // namespace eng

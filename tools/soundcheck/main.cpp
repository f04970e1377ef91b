// orbela_soundcheck: how loud the mix of a played level gets.
//   orbela_soundcheck [--level ID] [--seed S] [--max-frames F] [--no-limit] [--keep FILE.raw]
// The automatic player (firing as fast as it can, for many bursts at once) plays the level headless
// while every sound call is recorded through the audio facade, with its voice limits on or, with
// --no-limit, off together with the mix limiter. The recording is then replayed in real time
// through SDL_mixer on SDL's disk audio driver (44.1 kHz float stereo), and the written mix is read
// back: the peak of the whole run and of its ten loudest frames, in dBFS, and how many samples
// passed full scale (they clip on a real device).
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <algorithm>

#include "engine/audio/MixLimiter.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/backend/SdlAudio.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/testing/Stepper.h"
#include "game/play/GameScene.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"
#include "tools/autoplay/AutoPlayer.h"
#include "tools/autoplay/ShippedLevels.h"

namespace {
namespace fs = std::filesystem;
using Kind = eng::AudioEvent::Kind;

double dbfs(double v) { return v > 0 ? 20 * std::log10(v) : -200; }

bool readNumber(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && end != text && *end == '\0';
}
}  // namespace

int main(int argc, char** argv) {
    long levelId = 1001, seed = 1, maxFrames = 60L * 60;
    bool limit = true;
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        long v = 0;
        if (a == "--no-limit") {
            limit = false;
        } else if (a == "--keep" && i + 1 < argc) {
            keep = argv[++i];
        } else if ((a == "--level" || a == "--seed" || a == "--max-frames") && i + 1 < argc &&
                   readNumber(argv[i + 1], v)) {
            ++i;
            if (a == "--level") levelId = v;
            if (a == "--seed") seed = v;
            if (a == "--max-frames") maxFrames = v;
        } else {
            std::fprintf(stderr,
                         "usage: orbela_soundcheck [--level ID] [--seed S] [--max-frames F] [--no-limit] [--keep FILE.raw]\n");
            return 2;
        }
    }
    // A profile of its own: the option below must not land in the player's.
    const fs::path work = fs::temp_directory_path() / ("orbela_soundcheck_" + std::to_string(::getpid()));
    fs::create_directories(work);
    setenv("XDG_DATA_HOME", work.c_str(), 1);
    const char* env = std::getenv("ORBELA_ASSETS");
    const std::string assets = env && *env ? env : ORBELA_ASSET_ROOT;
    std::string error;
    if (!prepareShippedLevels(assets, error)) {
        std::fprintf(stderr, "orbela_soundcheck: %s\n", error.c_str());
        return 2;
    }
    PlayerInfo::getInstance()->setSoundLimit(limit);

    // 1. Record.
    GameScene* level = openShippedLevel(static_cast<int>(levelId), static_cast<std::uint32_t>(seed));
    if (!level) {
        std::fprintf(stderr, "orbela_soundcheck: level %ld did not open\n", levelId);
        return 2;
    }
    // The director's own engine, so that every event carries the frame it was asked on.
    auto owned = std::make_unique<eng::RecordingAudio>();
    eng::RecordingAudio& recording = *owned;
    eng::Director::getInstance()->setAudioEngine(std::move(owned));
    SoundManager::getInstance()->setAudioEngine(nullptr);
    eng::Stepper stepper;
    PlayerModel volley;
    volley.oneShotAtATime = false;
    volley.seed = static_cast<std::uint32_t>(seed);
    const AutoplayResult result = AutoPlayer(stepper, volley).play(level, maxFrames);
    std::vector<eng::AudioEvent> events = recording.events();
    const std::uint64_t firstFrame = events.empty() ? 0 : events.front().frame;
    eng::Director::getInstance()->setAudioEngine(nullptr);
    const std::string root = eng::Director::getInstance()->getFileUtils()->getAssetRoot();
    eng::Director::getInstance()->reset();
    int effects = 0;
    for (const auto& e : events) effects += e.kind == Kind::PlayEffect;
    std::printf("level %ld %s after %ld frames; %d effects started, sound limits %s\n", levelId,
                result.won ? "won" : "not won", result.frames, effects, limit ? "on" : "off");

    // 2. Replay in real time through the mixer on the disk driver.
    const fs::path raw = keep.empty() ? work / "mix.raw" : fs::path(keep);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    {
        eng::SdlAudio mixer([&root](const std::string& name) {
            const fs::path p = fs::path(root) / name;
            return fs::exists(p) ? p.string() : std::string();
        });
        if (!mixer.hasDevice()) {
            std::fprintf(stderr, "orbela_soundcheck: the disk audio driver did not open\n");
            return 2;
        }
        mixer.setMixLimiter(limit);
        std::map<unsigned, unsigned> ids;  // recorded id -> mixer id
        const auto start = std::chrono::steady_clock::now();
        for (const auto& e : events) {
            std::this_thread::sleep_until(start + std::chrono::microseconds(
                                                      static_cast<long long>((e.frame - firstFrame) * 1e6 / 60)));
            switch (e.kind) {
                case Kind::PlayEffect: ids[e.id] = mixer.playEffect(e.path, e.loop, 1, 0, 1); break;
                case Kind::StopEffect: mixer.stopEffect(ids[e.id]); break;
                case Kind::EffectsVolume: mixer.setEffectsVolume(e.volume); break;
                case Kind::PlayMusic: mixer.playBackgroundMusic(e.path, e.loop); break;
                case Kind::StopMusic: mixer.stopBackgroundMusic(); break;
                case Kind::MusicVolume: mixer.setBackgroundMusicVolume(e.volume); break;
                default: break;
            }
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));  // the last tails
    }

    // 3. Read the mix back.
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples;
    for (float v; in.read(reinterpret_cast<char*>(&v), sizeof v);) samples.push_back(v);
    if (keep.empty()) fs::remove_all(work);
    if (samples.empty()) {
        std::fprintf(stderr, "orbela_soundcheck: the disk driver wrote nothing\n");
        return 2;
    }
    constexpr std::size_t kFrame = 2 * 735;  // one 1/60 s game frame of stereo samples
    std::vector<std::pair<float, std::size_t>> frames;
    long over = 0, overCeiling = 0;
    float peak = 0;
    for (std::size_t f = 0; f * kFrame < samples.size(); ++f) {
        float p = 0;
        for (std::size_t i = f * kFrame; i < std::min(samples.size(), (f + 1) * kFrame); ++i) {
            const float a = std::fabs(samples[i]);
            p = std::max(p, a);
            over += a > 1.0f;
            overCeiling += a > eng::MixLimiter::kCeiling + 1e-4f;
        }
        frames.emplace_back(p, f);
        peak = std::max(peak, p);
    }
    std::sort(frames.begin(), frames.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::printf("mix: %.1f s, peak %.3f (%.2f dBFS), %ld samples over full scale, %ld over the -1 dBFS ceiling\n",
                samples.size() / 2 / 44100.0, peak, dbfs(peak), over, overCeiling);
    std::printf("loudest frames:");
    for (std::size_t i = 0; i < std::min<std::size_t>(10, frames.size()); ++i)
        std::printf(" #%zu %.2f dBFS", frames[i].second, dbfs(frames[i].first));
    std::printf("\n");
    return 0;
}

// The limiter on the final mix: a burst of many loud voices summed past full scale comes out under
// the ceiling on every sample, a quiet mix passes untouched, and the gain comes back after the burst.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/MixLimiter.h"
#include "engine/backend/SdlAudio.h"

namespace {

namespace fs = std::filesystem;
constexpr float kPi = 3.14159265f;

// Stereo frames of `voices` sines of amplitude 0.5 at different pitches, summed as a mixer would.
std::vector<float> burst(int frames, int voices, float amplitude = 0.5f) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    for (int f = 0; f < frames; ++f) {
        float v = 0;
        for (int k = 0; k < voices; ++k) v += amplitude * std::sin(2 * kPi * (220.0f + 37.0f * k) * f / 44100.0f + k);
        out[2 * f] = out[2 * f + 1] = v;
    }
    return out;
}

float peakOf(const std::vector<float>& s, std::size_t from = 0, std::size_t to = ~std::size_t(0)) {
    float p = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(MixLimiter, ABurstOfTwentyVoicesNeverPassesTheCeiling) {
    std::vector<float> mix = burst(44100, 20);
    ASSERT_GT(peakOf(mix), 3.0f) << "the unlimited sum is far over full scale";
    eng::MixLimiter limiter;
    // In buffers of 1024 frames, as the mixer hands them over.
    for (std::size_t f = 0; f < mix.size() / 2; f += 1024)
        limiter.process(mix.data() + 2 * f, static_cast<int>(std::min<std::size_t>(1024, mix.size() / 2 - f)), 2);
    EXPECT_LE(peakOf(mix), eng::MixLimiter::kCeiling);
    EXPECT_GT(peakOf(mix), eng::MixLimiter::kCeiling * 0.95f) << "loud stays loud";
}

TEST(MixLimiter, AQuietMixPassesUnchangedAndTheGainComesBackAfterABurst) {
    eng::MixLimiter limiter;
    std::vector<float> quiet = burst(4410, 1, 0.4f);
    const std::vector<float> before = quiet;
    limiter.process(quiet.data(), 4410, 2);
    EXPECT_EQ(quiet, before);

    std::vector<float> loud = burst(4410, 10);
    limiter.process(loud.data(), 4410, 2);
    EXPECT_LT(limiter.gain(), 0.5f);
    std::vector<float> after = burst(44100, 1, 0.4f);
    limiter.process(after.data(), 44100, 2);
    EXPECT_GT(limiter.gain(), 0.99f) << "back within a second";
}

TEST(MixLimiter, ABrokenSampleIsSilencedWithoutSpoilingTheGain) {
    eng::MixLimiter limiter;
    std::vector<float> s{0.2f, 0.2f, NAN, 0.1f, 0.3f, 0.3f};
    limiter.process(s.data(), 3, 2);
    EXPECT_EQ(s[2], 0.0f);
    EXPECT_EQ(s[3], 0.0f);
    EXPECT_FLOAT_EQ(s[4], 0.3f);
    EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
}

// The real mixer on the disk driver: many pops at once, with and without the limiter. The disk
// driver writes the float mix as the device gets it.
float diskPeak(bool limited, int pops) {
    const fs::path file = fs::temp_directory_path() / ("orbela_mix_" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    float peak = -1;
    {
        eng::SdlAudio audio([](const std::string& name) {
            fs::path p = fs::path(ORBELA_SOURCE_DIR) / "tests/engine/fixtures" / name;
            return fs::exists(p) ? p.string() : std::string();
        });
        if (audio.hasDevice()) {
            audio.setMixLimiter(limited);
            for (int i = 0; i < pops; ++i) audio.playEffect("audio/click.wav");
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            peak = 0;
        }
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (peak < 0) return peak;
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
    fs::remove(file);
    return samples.empty() ? -1 : peakOf(samples);
}

TEST(MixLimiter, TheMixerOnTheDiskDriverStaysUnderFullScaleOnlyWithTheLimiter) {
    const float loose = diskPeak(false, 24);
    if (loose < 0) GTEST_SKIP() << "the disk audio driver did not open";
    const float held = diskPeak(true, 24);
    EXPECT_GT(loose, 1.0f) << "24 clicks at once sum past full scale";
    EXPECT_LE(held, eng::MixLimiter::kCeiling + 1e-4f);
    EXPECT_GT(held, 0.5f);
}

}  // namespace

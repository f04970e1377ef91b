#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace eng {

MixLimiter::MixLimiter(int sampleRate) {
    release_ = 1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(sampleRate, 1))));
}

void MixLimiter::process(float* samples, int frames, int channels) {
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<long>(f) * channels;
        float peak = 0;
        bool finite = true;
        for (int c = 0; c < channels; ++c) {
            finite = finite && std::isfinite(frame[c]);
            peak = std::max(peak, std::fabs(frame[c]));
        }
        // A NaN from a broken decoder would poison the gain for good: silence that frame instead.
        if (!finite) {
            for (int c = 0; c < channels; ++c) frame[c] = 0;
            continue;
        }
        gain_ += (1.0f - gain_) * release_;
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        // The clamp only catches the last bit of rounding in the division above.
        for (int c = 0; c < channels; ++c) frame[c] = std::clamp(frame[c] * gain_, -kCeiling, kCeiling);
    }
}

}  // namespace eng

#pragma once
// Keeps the final mix under full scale: when the summed voices would go over the ceiling, the
// whole mix is turned down at once for that sample (nothing ever passes the ceiling), then the
// gain comes back smoothly. Below the ceiling it changes nothing.
namespace eng {

class MixLimiter {
public:
    static constexpr float kCeiling = 0.8913f;     // -1 dBFS
    static constexpr float kReleaseSeconds = 0.12f;  // back to 63 % of the way up in this time

    explicit MixLimiter(int sampleRate = 44100);

    // Interleaved float samples, `frames` frames of `channels` each, limited in place.
    void process(float* samples, int frames, int channels);
    float gain() const { return gain_; }
    void reset() { gain_ = 1.0f; }

private:
    float gain_ = 1.0f;
    float release_ = 0;  // share of the way back to 1 per frame
};

}  // namespace eng

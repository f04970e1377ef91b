#pragma once
// The settings of one particle system, as a particle editor's property list writes them.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

struct ParticleConfig {
    enum class Mode { Gravity = 0, Radius = 1 };
    // An end size of -1 keeps each particle at its start size.
    static constexpr float kSizeEqualsStart = -1.0f;
    // A duration of -1 emits for ever.
    static constexpr float kForever = -1.0f;
    // More than this is a broken file, not a big effect.
    static constexpr int kMaxParticles = 100000;

    Mode mode = Mode::Gravity;
    int maxParticles = 100;
    float duration = kForever;
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;  // degrees, counter-clockwise from +x as editors write them
    Vec2 posVar;
    float startSize = 10, startSizeVar = 0, endSize = kSizeEqualsStart, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // degrees
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    // GL blend factors as written in the file; normal alpha blending unless told otherwise.
    int blendSrc = 0x0302, blendDst = 0x0303;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;

    // Radius mode: particles spiral from the start radius to the end radius.
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    std::string textureFileName;
    std::vector<unsigned char> textureImageData;  // the picture file's bytes, already unpacked

    // Particles born per second.
    float emissionRate() const { return life > 0 ? float(maxParticles) / life : float(maxParticles); }

    // Reads an editor's property list. On failure returns false and says why.
    static bool fromPlist(const std::string& text, ParticleConfig& out, std::string* error = nullptr);
};

// base64 text to bytes; false on a character outside the alphabet.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out);
// gzip or zlib stream to bytes; false when it does not inflate.
bool inflateBytes(const std::vector<unsigned char>& in, std::vector<unsigned char>& out);

}  // namespace eng

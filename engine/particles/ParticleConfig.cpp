/*
 * Turns an editor's property list into particle settings. The XML's top-level dict is flattened
 * into a map of strings, which is checked and then read key by key, with a default for each absent
 * setting. Picture data takes a longer path: base64 to bytes, then inflated unless it already is a
 * PNG. The result is built in a local config and handed over only when all of it has succeeded.
 */
#include "engine/particles/ParticleConfig.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>

#include "engine/base/Nesting.h"

namespace eng {

namespace {

using Dict = std::map<std::string, std::string>;

// Reads the leading number and ignores what follows, so "12px" gives 12. An absent key or text
// with no number at its start gives the fallback.
float num(const Dict& d, const char* key, float fallback) {
    auto it = d.find(key);
    if (it == d.end()) return fallback;
    char* end = nullptr;
    float v = std::strtof(it->second.c_str(), &end);
    return end == it->second.c_str() ? fallback : v;
}

}  // namespace

// Each character adds 6 bits and a byte is taken off whenever 8 or more are waiting. "TWE=" gives
// 0x4D after W (12 bits, 4 left) and 0x61 after E (10 bits, 2 left); the "=" ends the loop and the
// last 2 bits are dropped. On false, out may hold the bytes decoded so far.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
    out.clear();
    unsigned buffer = 0;
    int bits = 0;
    for (char ch : text) {
        int v;
        if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
        else if (ch == '+') v = 62;
        else if (ch == '/') v = 63;
        else if (ch == '=') break;
        else if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        else return false;
        // At most 12 bits are ever pending, so older bits may fall off the top of the buffer
        // unharmed.
        buffer = (buffer << 6) | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xff));
        }
    }
    return true;
}

// Unpacks in 16 KB pieces until zlib reports the end of the stream; input after that end is
// ignored. Empty input counts as failure, and a failure midway can leave partial output.
bool inflateBytes(const std::vector<unsigned char>& in, std::vector<unsigned char>& out) {
    out.clear();
    if (in.empty()) return false;
    // Zeroed fields make zlib use its default allocators.
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;  // +32: gzip or zlib header
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    unsigned char chunk[16384];
    int rc;
    do {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        // A full chunk returns Z_OK and loops for more; a round that can make no progress returns
        // Z_BUF_ERROR and fails here.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            return false;
        }
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // A stream that stops short (no more input, not at its end) is truncated.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            inflateEnd(&zs);
            return false;
        }
    } while (rc != Z_STREAM_END);
    inflateEnd(&zs);
    return true;
}

// Leaves out untouched on failure, so the caller keeps its earlier settings. The error pointer may
// be null.
bool ParticleConfig::fromPlist(const std::string& text, ParticleConfig& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) return fail(std::string("not a property list: ") + parsed.description());
    if (xmlNesting(doc) > kMaxNesting) return fail(std::string("nested deeper than ") + std::to_string(kMaxNesting) + " levels");
    pugi::xml_node dict = doc.child("plist").child("dict");
    // A bare dict without the plist wrapper is accepted too.
    if (!dict) dict = doc.child("dict");
    if (!dict) return fail("no top-level dict");

    Dict d;
    // A value is the node right after its key. Only direct children are walked, so keys inside a
    // nested dict are not seen.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        if (!value) break;
        std::string type = value.name();
        // Booleans are written as empty elements, so their tag name becomes "1" or "0" for num()
        // to read.
        std::string content = type == "true" ? std::string(1, '1') : type == "false" ? std::string(1, '0') : value.text().get();
        // emplace keeps the first value when a key occurs twice.
        d.emplace(key.text().get(), std::move(content));
    }

    ParticleConfig c;
    float maxParticles = num(d, "maxParticles", -1);
    // The test is negated so that NaN fails as well. A missing key gives -1 and fails, while 100.7
    // passes and is cut to 100.
    if (!(maxParticles >= 1 && maxParticles <= kMaxParticles)) return fail("maxParticles missing or outside 1-100000");
    c.maxParticles = static_cast<int>(maxParticles);
    c.mode = num(d, "emitterType", 0) == 1 ? Mode::Radius : Mode::Gravity;
    // Anything not finite would poison every particle; such a file is broken.
    for (const auto& [key, value] : d) {
        // These two are free text, and a name such as "infinity.png" would parse as an infinite
        // number. Every other top-level key is checked, even one not used below; "1e99" overflows
        // a float and is rejected.
        if (key == "textureFileName" || key == "textureImageData") continue;
        char* end = nullptr;
        float v = std::strtof(value.c_str(), &end);
        if (end != value.c_str() && !std::isfinite(v)) return fail(key + " is not a finite number");
    }
    c.duration = num(d, "duration", kForever);
    // A negative lifespan becomes 0, which emissionRate() handles without dividing.
    c.life = std::max(0.0f, num(d, "particleLifespan", 1));
    c.lifeVar = num(d, "particleLifespanVariance", 0);
    c.angle = num(d, "angle", 90);
    c.angleVar = num(d, "angleVariance", 0);
    c.posVar = {num(d, "sourcePositionVariancex", 0), num(d, "sourcePositionVariancey", 0)};
    c.startSize = num(d, "startParticleSize", 10);
    c.startSizeVar = num(d, "startParticleSizeVariance", 0);
    c.endSize = num(d, "finishParticleSize", kSizeEqualsStart);
    c.endSizeVar = num(d, "finishParticleSizeVariance", 0);
    c.startSpin = num(d, "rotationStart", 0);
    c.startSpinVar = num(d, "rotationStartVariance", 0);
    c.endSpin = num(d, "rotationEnd", 0);
    c.endSpinVar = num(d, "rotationEndVariance", 0);
    // Joins prefix and channel, as in "startColorVarianceRed"; each missing channel falls back on
    // its own.
    auto color = [&](const std::string& prefix, Color4F fallback) {
        return Color4F{num(d, (prefix + "Red").c_str(), fallback.r), num(d, (prefix + "Green").c_str(), fallback.g),
                       num(d, (prefix + "Blue").c_str(), fallback.b), num(d, (prefix + "Alpha").c_str(), fallback.a)};
    };
    c.startColor = color("startColor", {1, 1, 1, 1});
    c.startColorVar = color("startColorVariance", {0, 0, 0, 0});
    c.endColor = color("finishColor", {1, 1, 1, 0});
    c.endColorVar = color("finishColorVariance", {0, 0, 0, 0});
    auto factor = [&](const char* key, int fallback) {
        float v = num(d, key, float(fallback));
        // The range test comes before the cast because converting an out-of-range float to int is
        // undefined.
        return v >= 0 && v <= 0xffff ? static_cast<int>(v) : fallback;
    };
    c.blendSrc = factor("blendFuncSource", c.blendSrc);
    c.blendDst = factor("blendFuncDestination", c.blendDst);

    // Settings of both modes are read whatever the mode, so those of the unused mode are filled in
    // as well.
    c.gravity = {num(d, "gravityx", 0), num(d, "gravityy", 0)};
    c.speed = num(d, "speed", 0);
    c.speedVar = num(d, "speedVariance", 0);
    c.radialAccel = num(d, "radialAcceleration", 0);
    c.radialAccelVar = num(d, "radialAccelVariance", 0);
    c.tangentialAccel = num(d, "tangentialAcceleration", 0);
    c.tangentialAccelVar = num(d, "tangentialAccelVariance", 0);

    // The file's maximum radius is where particles start and its minimum is where they end.
    c.startRadius = num(d, "maxRadius", 0);
    c.startRadiusVar = num(d, "maxRadiusVariance", 0);
    c.endRadius = num(d, "minRadius", 0);
    c.endRadiusVar = num(d, "minRadiusVariance", 0);
    c.rotatePerSecond = num(d, "rotatePerSecond", 0);
    c.rotatePerSecondVar = num(d, "rotatePerSecondVariance", 0);

    if (auto it = d.find("textureFileName"); it != d.end()) c.textureFileName = it->second;
    if (auto it = d.find("textureImageData"); it != d.end() && !it->second.empty()) {
        std::vector<unsigned char> packed;
        if (!decodeBase64(it->second, packed)) return fail("textureImageData is not base64");
        static const unsigned char png[] = {0x89, 'P', 'N', 'G'};
        // A zlib stream cannot begin with 0x89, since its low four bits must be 8, and gzip begins
        // with 0x1f, so this test never catches packed data.
        if (packed.size() > 4 && std::equal(png, png + 4, packed.begin())) {
            c.textureImageData = std::move(packed);  // some editors leave the picture unpacked
        } else if (!inflateBytes(packed, c.textureImageData)) {
            return fail("textureImageData does not inflate");
        }
    }
    out = std::move(c);
    return true;
}

}  // namespace eng

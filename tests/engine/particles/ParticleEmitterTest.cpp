/*
 * Checks the reading of particle settings from a property list and the emitter that runs on them.
 * The first group builds XML text, some with data packed by gzip and base64, and feeds it to
 * ParticleConfig::fromPlist. The second fills a config by hand, steps an emitter at 60 updates a
 * second and compares counts, positions, sizes and colours with values worked out beforehand, so
 * times are given as numbers of frames.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"

namespace {

using eng::ParticleConfig;
using eng::ParticleEmitter;

constexpr float kFrame = 1.0f / 60;

void step(ParticleEmitter& e, int frames) {
    for (int i = 0; i < frames; ++i) e.update(kFrame);
}

// One particle a second: steps until the first is born.
void stepToFirstBirth(ParticleEmitter& e, eng::Vec2 origin = {}) {
    // With one birth a second about 60 frames are enough. The limit of 120 ends the loop if none
    // comes, and the caller's check on count then fails.
    for (int i = 0; i < 120 && e.count() == 0; ++i) e.update(kFrame, origin);
}

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// Three bytes make 24 bits, cut into four groups of 6. Where the input runs out, zero bits fill
// the group and = marks each missing byte: the single byte 77 gives 19, 16 and two marks, TQ==.
std::string base64(const std::vector<unsigned char>& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        unsigned v = unsigned(in[i]) << 16;
        if (i + 1 < in.size()) v |= unsigned(in[i + 1]) << 8;
        if (i + 2 < in.size()) v |= in[i + 2];
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += i + 1 < in.size() ? abc[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? abc[v & 63] : '=';
    }
    return out;
}

std::vector<unsigned char> gzip(const std::string& data) {
    z_stream zs{};
    // 15 is the largest window, and the added 16 asks zlib for a gzip header and trailer instead
    // of its own.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflate is called once, so the whole stream has to fit; the 64 bytes leave room for header
    // and trailer when short data does not shrink.
    std::vector<unsigned char> out(data.size() + 64);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = uInt(data.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

TEST(ParticleConfig, ReadsAnEditorPropertyList) {
    std::string text = plist(
        "<key>maxParticles</key><real>120</real>"
        "<key>duration</key><real>-1</real>"
        "<key>emitterType</key><real>1</real>"
        "<key>particleLifespan</key><real>1.5</real><key>particleLifespanVariance</key><real>0.25</real>"
        "<key>angle</key><real>270</real><key>angleVariance</key><real>10</real>"
        "<key>sourcePositionVariancex</key><real>7</real><key>sourcePositionVariancey</key><real>3</real>"
        "<key>startParticleSize</key><real>32</real><key>finishParticleSize</key><real>4</real>"
        "<key>startColorRed</key><real>0.5</real><key>startColorAlpha</key><real>0.75</real>"
        "<key>finishColorBlue</key><real>0.2</real><key>finishColorVarianceGreen</key><real>0.1</real>"
        "<key>gravityx</key><real>0</real><key>gravityy</key><real>-250</real>"
        "<key>speed</key><real>80</real><key>speedVariance</key><real>20</real>"
        "<key>maxRadius</key><real>100</real><key>minRadius</key><real>5</real>"
        "<key>rotatePerSecond</key><real>90</real>"
        "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>"
        "<key>textureFileName</key><string>fire.png</string>");
    ParticleConfig c;
    std::string error;
    ASSERT_TRUE(ParticleConfig::fromPlist(text, c, &error)) << error;
    EXPECT_EQ(c.maxParticles, 120);
    EXPECT_EQ(c.duration, ParticleConfig::kForever);
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Radius);
    EXPECT_FLOAT_EQ(c.life, 1.5f);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.25f);
    // Not in the text but derived from it: 120 particles / 1.5 s of life = 80 a second.
    EXPECT_FLOAT_EQ(c.emissionRate(), 80.0f);
    EXPECT_FLOAT_EQ(c.angle, 270);
    EXPECT_EQ(c.posVar, eng::Vec2(7, 3));
    EXPECT_FLOAT_EQ(c.startSize, 32);
    EXPECT_FLOAT_EQ(c.endSize, 4);
    EXPECT_FLOAT_EQ(c.startColor.r, 0.5f);
    EXPECT_FLOAT_EQ(c.startColor.a, 0.75f);
    EXPECT_FLOAT_EQ(c.endColor.b, 0.2f);
    EXPECT_FLOAT_EQ(c.endColorVar.g, 0.1f);
    EXPECT_EQ(c.gravity, eng::Vec2(0, -250));
    EXPECT_FLOAT_EQ(c.speed, 80);
    EXPECT_FLOAT_EQ(c.startRadius, 100);
    EXPECT_FLOAT_EQ(c.endRadius, 5);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 90);
    EXPECT_EQ(c.blendSrc, 770);
    EXPECT_EQ(c.blendDst, 1);
    EXPECT_EQ(c.textureFileName, "fire.png");
}

TEST(ParticleConfig, UnpacksAnEmbeddedGzipPicture) {
    // The bytes only have to survive the round trip; nothing here decodes them as an image. The
    // call below also leaves out the error argument, which is optional.
    std::string picture = "\x89PNG pretend picture bytes, repeated repeated repeated";
    std::string text = plist("<key>maxParticles</key><integer>10</integer><key>textureImageData</key><string>" +
                             base64(gzip(picture)) + "</string>");
    ParticleConfig c;
    ASSERT_TRUE(ParticleConfig::fromPlist(text, c));
    EXPECT_EQ(std::string(c.textureImageData.begin(), c.textureImageData.end()), picture);
}

TEST(ParticleConfig, RejectsBrokenFilesWithAReason) {
    struct Case { const char* what; std::string text; };
    // From the infinite speed on, each case has a usable maxParticles of 5, so only the field
    // under test can be the reason for refusal.
    std::vector<Case> cases = {
        {"not xml", "<plist><dict><key>"},
        {"no dict", "<plist version=\"1.0\"><array/></plist>"},
        {"no particles", plist("<key>duration</key><real>1</real>")},
        {"absurd particle count", plist("<key>maxParticles</key><real>1e12</real>")},
        {"infinite speed", plist("<key>maxParticles</key><real>5</real><key>speed</key><real>inf</real>")},
        {"speed not a number", plist("<key>maxParticles</key><real>5</real><key>speed</key><real>nan</real>")},
        {"bad base64", plist("<key>maxParticles</key><real>5</real><key>textureImageData</key><string>@@@@</string>")},
        {"not gzip", plist("<key>maxParticles</key><real>5</real><key>textureImageData</key><string>aGVsbG8gd29ybGQ=</string>")},
        {"truncated gzip", plist("<key>maxParticles</key><real>5</real><key>textureImageData</key><string>" +
                                 base64([] { auto g = gzip(std::string(300, 'x')); g.resize(g.size() / 2); return g; }()) +
                                 "</string>")},
    };
    for (const auto& c : cases) {
        ParticleConfig out;
        std::string error;
        EXPECT_FALSE(ParticleConfig::fromPlist(c.text, out, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// Gives 100 / 2 = 50 births a second. endSize keeps its default, which leaves the size constant
// over life.
ParticleConfig simple() {
    ParticleConfig c;
    c.maxParticles = 100;
    c.life = 2;
    c.startSize = 8;
    return c;
}

TEST(ParticleEmitter, EmitsMaxOverLifespanPerSecondAndNeverMoreThanMax) {
    ParticleEmitter e(simple());  // 50 per second
    step(e, 60);
    // 60 frames at 50 a second; the margin of 1 covers a birth that falls just before or after the
    // last frame.
    EXPECT_NEAR(double(e.count()), 50.0, 1.0);
    step(e, 600);
    EXPECT_LE(e.count(), 100u);
    // Once births and deaths balance, 50 a second times 2 s of life is the full 100. The lower
    // bound allows for slots that are empty between a death and the next birth.
    EXPECT_GE(e.count(), 98u);
}

TEST(ParticleEmitter, FiniteDurationStopsThenFinishesWhenTheLastParticleDies) {
    ParticleConfig c = simple();
    c.duration = 0.5f;
    c.life = 0.25f;
    ParticleEmitter e(c);
    // 30 frames are the 0.5 s of emission. Particles born near the end still have up to 0.25 s, or
    // 15 frames, to live, so 16 more frames clear them all.
    step(e, 30);
    EXPECT_FALSE(e.isActive());
    EXPECT_FALSE(e.isFinished());
    EXPECT_GT(e.count(), 0u);
    step(e, 16);
    EXPECT_TRUE(e.isFinished());

    ParticleConfig forever = simple();
    ParticleEmitter f(forever);
    step(f, 6000);
    EXPECT_TRUE(f.isActive());
    EXPECT_FALSE(f.isFinished());
}

TEST(ParticleEmitter, GravityAcceleratesAndColourAndSizeBlendOverLife) {
    ParticleConfig c;
    c.maxParticles = 1;
    c.life = 1;
    c.gravity = {0, -120};
    c.startSize = 20;
    c.endSize = 10;
    c.startColor = {1, 0, 0, 1};
    c.endColor = {0, 0, 1, 0};
    ParticleEmitter e(c, 7);
    stepToFirstBirth(e, {300, 400});
    ASSERT_EQ(e.count(), 1u);
    // step passes no origin, yet the particle keeps the one it was born with, and pos is counted
    // from there. Half a second on, size is midway between 20 and 10 and each changing colour
    // channel is near 0.5.
    step(e, 29);
    const auto& p = e.particles()[0];
    EXPECT_EQ(p.origin, eng::Vec2(300, 400));
    // About g t^2 / 2 after half a second (stepwise, a little more).
    EXPECT_NEAR(p.pos.y, -0.5 * 120 * 0.25, 2.0);
    EXPECT_NEAR(p.pos.x, 0, 1e-4);
    EXPECT_NEAR(p.size, 15, 0.6);
    EXPECT_NEAR(p.color.r, 0.5, 0.02);
    EXPECT_NEAR(p.color.b, 0.5, 0.02);
    EXPECT_NEAR(p.color.a, 0.5, 0.02);
}

TEST(ParticleEmitter, RadiusModeSpiralsFromStartToEndRadius) {
    ParticleConfig c;
    c.mode = ParticleConfig::Mode::Radius;
    c.maxParticles = 1;
    c.life = 1;
    c.startRadius = 100;
    c.endRadius = 20;
    c.rotatePerSecond = 180;
    c.angle = 0;
    ParticleEmitter e(c);
    stepToFirstBirth(e);
    ASSERT_EQ(e.count(), 1u);
    float a0 = e.particles()[0].angle;
    step(e, 30);
    const auto& p = e.particles()[0];
    // Halfway from 100 to 20 is 60. The angle turns 180 degrees a second, so 30 frames make 90
    // degrees, compared in radians.
    EXPECT_NEAR(p.pos.length(), 100 - 80 * 0.5, 1.5);
    EXPECT_NEAR(p.angle - a0, 3.14159 / 2, 0.05);
}

TEST(ParticleEmitter, EndSizeMinusOneKeepsTheStartSizeAndSameSeedRepeats) {
    ParticleConfig c = simple();
    c.startSizeVar = 4;
    c.angleVar = 180;
    c.speed = 50;
    // Both get seed 42, so the random angles and sizes must match exactly.
    ParticleEmitter a(c, 42), b(c, 42);
    step(a, 90);
    step(b, 90);
    ASSERT_EQ(a.count(), b.count());
    for (std::size_t i = 0; i < a.count(); ++i) {
        EXPECT_EQ(a.particles()[i].pos, b.particles()[i].pos);
        EXPECT_EQ(a.particles()[i].deltaSize, 0.0f);
        // startSize 8 with a variance of 4 gives 4 to 12.
        EXPECT_GE(a.particles()[i].size, 4.0f);
        EXPECT_LE(a.particles()[i].size, 12.0f);
    }
    a.reset();
    EXPECT_EQ(a.count(), 0u);
    EXPECT_TRUE(a.isActive());
}

}  // namespace

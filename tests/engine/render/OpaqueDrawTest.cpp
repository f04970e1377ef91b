// A normal draw that hides everything beneath it (a wholly opaque picture, or a flat colour, at full
// vertex alpha) goes to the backend without blending; every other draw keeps its blend, and the
// frame's pixels are the same either way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "engine/backend/ImageCodec.h"

namespace eng::test {
namespace {

// A patterned 6 x 6 picture: opaque unless a texel is given another alpha.
Image pattern(int clearX = -1, int clearY = -1, uint8_t alpha = 0) {
    Image img(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) img.set(x, y, {uint8_t(40 * x + 15), uint8_t(200 - 30 * y), uint8_t(17 * x * y), 255});
    if (clearX >= 0) {
        Color4B c = img.at(clearX, clearY);
        c.a = alpha;
        img.set(clearX, clearY, c);
    }
    return img;
}

class OpaqueDrawTest : public HeadlessTest {
protected:
    // A frame over a striped ground, the quad scaled and off the pixel grid so that filtering and
    // the edges are in play; its draw calls handed over without blending go into replaced.
    Image frame(Texture* t, Color4B tint, BlendMode mode, int& replaced) {
        renderer().beginFrame({30, 60, 90, 255});
        for (int i = 0; i < 8; ++i)
            renderer().drawQuad(stripe.get(), Quad::fromRect({float(i * 8), 0, 4, 64}, {250, 250, 0, 200}));
        renderer().drawQuad(t, Quad::fromRect({5.3f, 7.6f, 41.5f, 37.2f}, tint, 0.1f, 0.05f, 0.95f, 1), mode);
        renderer().endFrame();
        replaced = renderer().getLastFrameStats().replaceDrawCalls;
        return surface->readPixels();
    }
    RefPtr<Texture> stripe = solidTexture(2, 2, {255, 255, 255, 255});
};

TEST_F(OpaqueDrawTest, OnlyADrawHidingWhatLiesBeneathSkipsTheBlendAndThePixelsStayTheSame) {
    struct Case {
        const char* name;
        std::function<RefPtr<Texture>()> picture;  // null texture: a flat colour
        Color4B tint;
        BlendMode mode;
        bool replaced;
    };
    auto make = [](Image img) { return [img] { return RefPtr<Texture>(Texture::createWithImage(img, "p")); }; };
    const std::vector<Case> cases = {
        {"opaque picture", make(pattern()), {255, 255, 255, 255}, BlendMode::Normal, true},
        {"opaque picture tinted", make(pattern()), {200, 120, 255, 255}, BlendMode::Normal, true},
        {"opaque picture faded", make(pattern()), {255, 255, 255, 254}, BlendMode::Normal, false},
        {"one clear texel", make(pattern(4, 2, 0)), {255, 255, 255, 255}, BlendMode::Normal, false},
        {"one texel at 254", make(pattern(0, 5, 254)), {255, 255, 255, 255}, BlendMode::Normal, false},
        {"opaque picture additive", make(pattern()), {255, 255, 255, 255}, BlendMode::Additive, false},
        {"opaque picture lighten", make(pattern()), {255, 255, 255, 255}, BlendMode::Lighten, false},
        {"flat colour", {}, {10, 200, 30, 255}, BlendMode::Normal, true},
        {"flat colour half", {}, {10, 200, 30, 128}, BlendMode::Normal, false},
        // Pixels changed after the picture arrived: an opaque patch keeps it opaque, a clear one does not.
        {"opaque patch", [] {
             RefPtr<Texture> t(Texture::createWithImage(pattern(), "p"));
             t->writePixels(1, 1, Image(2, 2, {9, 9, 9, 255}));
             return t;
         }, {255, 255, 255, 255}, BlendMode::Normal, true},
        {"clear patch", [] {
             RefPtr<Texture> t(Texture::createWithImage(pattern(), "p"));
             t->writePixels(2, 3, Image(1, 1, {9, 9, 9, 0}));
             return t;
         }, {255, 255, 255, 255}, BlendMode::Normal, false},
        {"edited in place", [] {
             RefPtr<Texture> t(Texture::createWithImage(pattern(), "p"));
             t->editImage({0, 0, 1, 1}).set(0, 0, {0, 0, 0, 0});
             return t;
         }, {255, 255, 255, 255}, BlendMode::Normal, false},
        {"with a band", [] {
             RefPtr<Texture> t(Texture::createWithImage(pattern(), "p"));
             t->reserveBand(4);
             return t;
         }, {255, 255, 255, 255}, BlendMode::Normal, false},
    };
    for (const Case& c : cases) {
        RefPtr<Texture> t = c.picture ? c.picture() : RefPtr<Texture>();
        int replaced = -1, blended = -1;
        renderer().setReplacesOpaqueDraws(true);
        const Image fast = frame(t.get(), c.tint, c.mode, replaced);
        renderer().setReplacesOpaqueDraws(false);
        const Image slow = frame(t.get(), c.tint, c.mode, blended);
        EXPECT_EQ(replaced, c.replaced ? 1 : 0) << c.name;
        EXPECT_EQ(blended, 0) << c.name;
        EXPECT_EQ(fast.pixels, slow.pixels) << c.name;
    }
}

TEST_F(OpaqueDrawTest, OpaqueIsKnownWhenThePictureIsDecodedAndOutlivesItsDroppedPixels) {
    Image withClear = pattern(3, 3, 0), opaque = pattern();
    std::vector<uint8_t> clearPng, opaquePng;
    ASSERT_TRUE(encodePng(withClear, clearPng));
    ASSERT_TRUE(encodePng(opaque, opaquePng));
    struct Case {
        const char* name;
        const std::vector<uint8_t>* file;
        bool opaque;
    };
    for (const Case& c : {Case{"png with a clear texel", &clearPng, false}, Case{"png, every texel opaque", &opaquePng, true}}) {
        Image decoded;
        ASSERT_TRUE(decodeImage(*c.file, decoded, nullptr)) << c.name;
        RefPtr<Texture> t(Texture::createWithImage(std::move(decoded), c.name));
        EXPECT_EQ(t->isOpaque(), c.opaque) << c.name;
    }
    // A window drops a file's pixels once uploaded; the next frames still draw it without blending.
    renderer().setReleasePixelsAfterUpload(true);
    RefPtr<Texture> t(Texture::createWithImage(pattern(), "page"));
    t->setPixelsReleasable(true);
    int replaced = 0;
    const Image first = frame(t.get(), {255, 255, 255, 255}, BlendMode::Normal, replaced);
    ASSERT_FALSE(t->hasPixels());
    EXPECT_TRUE(t->isOpaque());
    renderer().invalidateOutput();
    EXPECT_EQ(frame(t.get(), {255, 255, 255, 255}, BlendMode::Normal, replaced).pixels, first.pixels);
    EXPECT_EQ(replaced, 1);
}

}  // namespace
}  // namespace eng::test

// Where the backend keeps a copy of the output, a frame that differs from the one shown in a small
// part is redrawn only there; every frame's pixels are those of the frame drawn whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "engine/backend/SdlRenderer.h"

namespace eng::test {
namespace {

// A quad turned a little about its centre: SDL's software renderer draws it as triangles, as a GPU
// does, where an upright one would go through its blit (which a clip changes; see SdlRenderer).
Quad tilted(const Rect& r, Color4B c) {
    Quad q = Quad::fromRect(r, c);
    const float cx = r.getMidX(), cy = r.getMidY(), s = 0.05f, k = 0.99875f;
    for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        const float dx = v->x - cx, dy = v->y - cy;
        v->x = cx + dx * k - dy * s;
        v->y = cy + dx * s + dy * k;
    }
    return q;
}

// One surface and the pictures a little scene draws; two of them play the same frames.
struct Stage {
    std::unique_ptr<HeadlessSurface> surface = HeadlessSurface::create(64, 64);
    RefPtr<Texture> ground, sprite, pin;
    Stage() {
        static_cast<SdlRenderer&>(surface->getRenderer()).setKeepsCopyInSoftware(true);
        Image g(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) g.set(x, y, {uint8_t(x * 15), uint8_t(y * 15), uint8_t((x ^ y) * 15), 255});
        ground = RefPtr<Texture>(Texture::createWithImage(g, "ground"));
        Image s(8, 8);  // a clear rim around a soft square
        for (int y = 1; y < 7; ++y)
            for (int x = 1; x < 7; ++x) s.set(x, y, {240, uint8_t(30 * x), 60, uint8_t(100 + 20 * y)});
        sprite = RefPtr<Texture>(Texture::createWithImage(s, "sprite"));
        pin = RefPtr<Texture>(Texture::createWithImage(s, "pin"));
    }
    Renderer& r() { return surface->getRenderer(); }
};

// What the scene looks like at each step; the comments say what changes from the step before.
struct Step {
    const char* what;
    float pinX = 20, pinY = 30;
    BlendMode pinMode = BlendMode::Normal;
    bool editSprite = false;  // a texel of the sprite changes
    bool extraDraw = false;   // one more draw (another run of draws)
    float clipW = 0;          // a clip around the sprites when above 0
    float shift = 0;          // everything moves
    bool invalidate = false;  // the output lost its picture
};

void draw(Stage& s, const Step& st) {
    Renderer& r = s.r();
    if (st.invalidate) r.invalidateOutput();
    r.beginFrame({20, 20, 40, 255});
    r.drawQuad(s.ground.get(), tilted({st.shift, 0, 64, 64}, {255, 255, 255, 255}));
    if (st.clipW > 0) r.pushClip({4, 4, st.clipW, 50});
    for (int i = 0; i < 4; ++i)
        r.drawQuad(s.sprite.get(), tilted({4.5f + i * 12 + st.shift, 40.25f, 10, 10}, {255, 255, 255, 255}));
    if (st.clipW > 0) r.popClip();
    r.drawQuad(nullptr, tilted({0, 0, 64, 20}, {0, 0, 0, 90}));
    if (st.extraDraw) r.drawQuad(nullptr, tilted({50, 2, 6, 6}, {255, 255, 0, 255}));
    r.drawQuad(s.pin.get(), tilted({st.pinX + st.shift, st.pinY, 9.5f, 9.5f}, {255, 255, 255, 230}), st.pinMode);
    r.endFrame();
}

// Empty when the frames are the same, else how many pixels differ and the first of them.
std::string differing(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return "another size";
    int count = 0, fx = -1, fy = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.at(x, y) == b.at(x, y)) && count++ == 0) {
                fx = x;
                fy = y;
            }
    if (count == 0) return "";
    const Color4B p = a.at(fx, fy), q = b.at(fx, fy);
    return std::to_string(count) + " pixels, first at " + std::to_string(fx) + "," + std::to_string(fy) + ": " +
           std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," + std::to_string(p.a) +
           " instead of " + std::to_string(q.r) + "," + std::to_string(q.g) + "," + std::to_string(q.b) + "," +
           std::to_string(q.a);
}

TEST(PartRedraw, EveryFrameHasThePixelsOfTheFrameDrawnWhole) {
    Stage part, whole;
    ASSERT_TRUE(part.surface && whole.surface);
    whole.r().setRedrawsInPart(false);
    std::vector<Step> steps = {
        {"first frame"},
        {"the pin moves", 21.5f},
        {"the pin moves again", 23, 31.25f},
        {"nothing changes", 23, 31.25f},
        {"the pin adds light", 23, 31.25f, BlendMode::Additive},
        {"a sprite's pixels change", 23, 31.25f, BlendMode::Additive, true},
        {"one more draw", 23, 31.25f, BlendMode::Normal, false, true},
        {"a clip", 23, 31.25f, BlendMode::Normal, false, true, 30},
        {"the clip widens", 23, 31.25f, BlendMode::Normal, false, true, 40},
        {"the pin moves under the clip's sprites", 24, 39, BlendMode::Normal, false, true, 40},
    };
    for (int i = 1; i <= 6; ++i) steps.push_back({"everything moves", 24, 39, BlendMode::Normal, false, false, 0, float(i)});
    steps.push_back({"a still frame after the moves", 25, 39, BlendMode::Normal, false, false, 0, 6});
    steps.push_back({"the pin moves", 26, 38, BlendMode::Normal, false, false, 0, 6});
    steps.push_back({"the pin moves", 27, 37, BlendMode::Normal, false, false, 0, 6});
    steps.push_back({"the output lost its picture", 27, 37, BlendMode::Normal, false, false, 0, 6, true});
    steps.push_back({"the pin moves", 28, 37, BlendMode::Normal, false, false, 0, 6});

    std::vector<std::string> inPart;
    for (const Step& st : steps) {
        const std::uint64_t before = part.r().getPresentStats().redrawnInPart;
        for (Stage* s : {&part, &whole}) {
            if (st.editSprite) s->sprite->editImage({3, 3, 1, 1}).set(3, 3, {0, 255, 255, 255});
            draw(*s, st);
        }
        EXPECT_EQ(differing(part.surface->readPixels(), whole.surface->readPixels()), "") << st.what;
        if (part.r().getPresentStats().redrawnInPart > before) {
            inPart.push_back(st.what);
            const PixelRect& a = part.r().getLastRedrawn();
            EXPECT_LE(a.w * a.h * 2, 64 * 64) << st.what;
        }
    }
    EXPECT_EQ(whole.r().getPresentStats().redrawnInPart, 0u);
    // Small changes over a kept copy, and only those; the first small change after a run of large
    // ones or a lost picture redraws whole, as the copy is not kept meanwhile.
    EXPECT_EQ(inPart, (std::vector<std::string>{"the pin moves again", "the pin adds light",
                                                "a sprite's pixels change", "the pin moves under the clip's sprites",
                                                "the pin moves", "the pin moves"}));
    // The software renderer keeps no copy unless asked.
    Stage plain;
    static_cast<SdlRenderer&>(plain.surface->getRenderer()).setKeepsCopyInSoftware(false);
    for (const Step& st : steps) draw(plain, st);
    EXPECT_EQ(plain.r().getPresentStats().redrawnInPart, 0u);
}

}  // namespace
}  // namespace eng::test

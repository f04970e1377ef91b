// Frames drawn on the headless surface, read back as pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "HeadlessFixture.h"
#include "engine/backend/ImageCodec.h"
#include "engine/base/Log.h"
#include "support/TempDir.h"

namespace eng::test {
namespace {

using RendererTest = HeadlessTest;

// The texture is white, so the pixels read back are the tint itself. The quad covers x 10 to 20
// and y 20 to 30, and the three black probes sit left of it, below it and above it. The one at
// (15, 35) is picture row 64 - 1 - 35 = 28, which the quad would cover if its y were taken as a
// row number.
TEST_F(RendererTest, TintedQuadLandsWhereItIsPlaced) {
    auto white = solidTexture(8, 8, {255, 255, 255, 255});
    renderer().beginFrame({0, 0, 0, 255});
    renderer().drawQuad(white.get(), Quad::fromRect({10, 20, 10, 10}, {255, 128, 0, 255}));
    renderer().endFrame();
    Image frame = surface->readPixels();
    EXPECT_TRUE(near(pixelAt(frame, 15, 25), {255, 128, 0, 255}));
    // y is up: the quad is 20 points above the bottom edge, not below the top.
    EXPECT_TRUE(near(pixelAt(frame, 15, 15), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(frame, 5, 25), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(frame, 15, 35), {0, 0, 0, 255}));
}

// One row of the blend table: `below` is the colour the frame is cleared to, `quad` is the tint of
// a white quad laid over it, and `expected` is the mix. The name labels failures and becomes part
// of the test's name.
struct BlendCase {
    const char* name;
    BlendMode mode;
    Color4B below, quad, expected;
};

// HeadlessTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BlendTest : public HeadlessTest, public ::testing::WithParamInterface<BlendCase> {};

// The clear colour stands in for whatever was drawn earlier, so a single full-surface quad is
// enough to show a blend. The tolerance is 3 rather than the default 2, as the half-opaque rows
// round more than once.
TEST_P(BlendTest, MixesWithWhatLiesBeneath) {
    const BlendCase& c = GetParam();
    auto white = solidTexture(4, 4, {255, 255, 255, 255});
    renderer().beginFrame(c.below);
    renderer().drawQuad(white.get(), Quad::fromRect({0, 0, 64, 64}, c.quad), c.mode);
    renderer().endFrame();
    EXPECT_TRUE(near(pixelAt(surface->readPixels(), 32, 32), c.expected, 3)) << c.name;
}

// Alpha 128 is about 0.502. Normal half gives red 200 * 0.498 = 100 and blue 255 * 0.502 = 128.
// Additive half adds the scaled tint: 100 + 100 * 0.502 = 150 and 50 * 0.502 = 25. The Lighten
// rows follow below * (1 + quad * alpha), with quad taken from 0 to 1: white doubles 100 to 200,
// half opacity makes it 150, and black leaves it at 100.
INSTANTIATE_TEST_SUITE_P(
    Modes, BlendTest,
    ::testing::Values(
        BlendCase{"normal opaque", BlendMode::Normal, {200, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}},
        BlendCase{"normal half", BlendMode::Normal, {200, 0, 0, 255}, {0, 0, 255, 128}, {100, 0, 128, 255}},
        BlendCase{"additive", BlendMode::Additive, {100, 0, 0, 255}, {100, 50, 0, 255}, {200, 50, 0, 255}},
        BlendCase{"additive half", BlendMode::Additive, {100, 0, 0, 255}, {100, 50, 0, 128}, {150, 25, 0, 255}},
        BlendCase{"additive saturates", BlendMode::Additive, {200, 0, 0, 255}, {200, 0, 0, 255}, {255, 0, 0, 255}},
        BlendCase{"lighten white", BlendMode::Lighten, {100, 60, 20, 255}, {255, 255, 255, 255}, {200, 120, 40, 255}},
        BlendCase{"lighten half opacity", BlendMode::Lighten, {100, 60, 20, 255}, {255, 255, 255, 128},
                  {150, 90, 30, 255}},
        BlendCase{"lighten black adds nothing", BlendMode::Lighten, {100, 60, 20, 255}, {0, 0, 0, 255},
                  {100, 60, 20, 255}}),
    [](const auto& param) {
        // GoogleTest does not accept spaces in a test name, so "normal half" becomes
        // "normal_half". Names must also be unique within the suite, so two rows may not differ
        // only by a space against an underscore.
        std::string n = param.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// Lighten has to weigh a texel's colour by its alpha before mixing. Taken raw, the white of a
// fully transparent texel would double what lies beneath, just as an opaque one does.
TEST_F(RendererTest, LightenIgnoresTheColourOfTransparentTexels) {
    // Left half opaque white, right half transparent but white in colour, as exporters leave it.
    Image img(2, 1, {255, 255, 255, 255});
    // The two texels are stretched over 64 points, 32 each, so the probes at x 16 and x 48 fall on
    // the texel centres, where filtering between neighbours has the least effect.
    img.set(1, 0, {255, 255, 255, 0});
    RefPtr<Texture> t(Texture::createWithImage(img, "flash"));
    renderer().beginFrame({100, 60, 20, 255});
    renderer().drawQuad(t.get(), Quad::fromRect({0, 0, 64, 64}, {255, 255, 255, 255}), BlendMode::Lighten);
    renderer().endFrame();
    Image f = surface->readPixels();
    EXPECT_TRUE(near(pixelAt(f, 16, 32), {200, 120, 40, 255}, 3));
    EXPECT_TRUE(near(pixelAt(f, 48, 32), {100, 60, 20, 255}, 3));
    // Editing the picture refreshes the premultiplied copy too.
    t->editImage({1, 0, 1, 1}).set(1, 0, {255, 255, 255, 255});
    // The same texture is drawn again after its right texel turned opaque. A premultiplied copy
    // left over from the first frame would keep (48, 32) at the background colour instead of
    // doubling it.
    renderer().beginFrame({100, 60, 20, 255});
    renderer().drawQuad(t.get(), Quad::fromRect({0, 0, 64, 64}, {255, 255, 255, 255}), BlendMode::Lighten);
    renderer().endFrame();
    EXPECT_TRUE(near(pixelAt(surface->readPixels(), 48, 32), {200, 120, 40, 255}, 3));
}

// A pushed clip narrows the one in force and a pop brings the former one back. Each quad is larger
// than its clip or lies outside an earlier one, so a clip that is missing or lingers shows up as a
// wrong pixel.
TEST_F(RendererTest, ClipsNestAndIntersect) {
    auto white = solidTexture(4, 4, {255, 255, 255, 255});
    renderer().beginFrame({0, 0, 0, 255});
    renderer().pushClip({0, 0, 32, 64});
    renderer().pushClip({16, 0, 48, 32});  // intersects to x 16..32, y 0..32
    renderer().drawQuad(white.get(), Quad::fromRect({0, 0, 64, 64}, {0, 255, 0, 255}));
    renderer().popClip();
    renderer().drawQuad(white.get(), Quad::fromRect({0, 40, 64, 24}, {255, 0, 0, 255}));  // only x < 32
    renderer().popClip();
    renderer().drawQuad(white.get(), Quad::fromRect({60, 0, 4, 4}, {0, 0, 255, 255}));  // unclipped again
    renderer().endFrame();
    Image f = surface->readPixels();
    EXPECT_TRUE(near(pixelAt(f, 24, 16), {0, 255, 0, 255}));
    // (8, 16) lies only in the outer clip and (40, 16) only in the inner one. Both stay black, so
    // the inner clip neither replaces the outer one nor widens it.
    EXPECT_TRUE(near(pixelAt(f, 8, 16), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(f, 40, 16), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(f, 24, 48), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(f, 48, 48), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(f, 62, 2), {0, 0, 255, 255}));
}

TEST_F(RendererTest, EmptyClipDrawsNothingAndUnbalancedPopIsLogged) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    auto white = solidTexture(4, 4, {255, 255, 255, 255});
    renderer().beginFrame({0, 0, 0, 255});
    renderer().pushClip({0, 0, 10, 10});
    renderer().pushClip({20, 20, 10, 10});  // disjoint: nothing may show
    renderer().drawQuad(white.get(), Quad::fromRect({0, 0, 64, 64}, {255, 255, 255, 255}));
    renderer().popClip();
    renderer().popClip();
    // Two clips were pushed, so this third pop finds none left. It must leave one log line and let
    // the frame finish normally.
    renderer().popClip();
    renderer().endFrame();
    // The sink writes to the local `lines` by reference, so it has to come off before the test
    // returns, and the ASSERT below can return early.
    setLogSink(nullptr);
    Image f = surface->readPixels();
    EXPECT_TRUE(near(pixelAt(f, 5, 5), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(f, 25, 25), {0, 0, 0, 255}));
    // Black pixels alone would also fit a draw that was clipped away late; a count of 0 shows that
    // the quad under the empty clip never became a draw call.
    EXPECT_EQ(renderer().getLastFrameStats().drawCalls, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("popClip"), std::string::npos);
}

// Every step draws the same 8 x 8 rectangle, so a later quad always overlaps the earlier ones and
// cannot move ahead of them. That is why a, b, a costs three calls even though the first and last
// share a texture. Quads without a texture batch with each other like any other run.
TEST_F(RendererTest, BatchesRunsOfOneTextureAndBlend) {
    auto a = solidTexture(4, 4, {255, 0, 0, 255});
    auto b = solidTexture(4, 4, {0, 255, 0, 255});
    struct Step {
        Texture* tex;
        BlendMode mode;
    };
    struct Case {
        std::vector<Step> steps;
        int drawCalls;
    } cases[] = {
        {{{a.get(), BlendMode::Normal}, {a.get(), BlendMode::Normal}, {a.get(), BlendMode::Normal}}, 1},
        {{{a.get(), BlendMode::Normal}, {b.get(), BlendMode::Normal}, {a.get(), BlendMode::Normal}}, 3},
        {{{a.get(), BlendMode::Normal}, {a.get(), BlendMode::Additive}, {a.get(), BlendMode::Additive}}, 2},
        {{{nullptr, BlendMode::Normal}, {nullptr, BlendMode::Normal}, {b.get(), BlendMode::Normal}}, 2},
        {{}, 0},
    };
    for (const Case& c : cases) {
        renderer().beginFrame();
        for (const Step& s : c.steps) renderer().drawQuad(s.tex, Quad::fromRect({0, 0, 8, 8}, {255, 255, 255, 255}), s.mode);
        renderer().endFrame();
        EXPECT_EQ(renderer().getLastFrameStats().drawCalls, c.drawCalls);
        // Quads are counted as submitted, however few calls they were merged into.
        EXPECT_EQ(renderer().getLastFrameStats().quads, int(c.steps.size()));
    }
}

// A draw joins the last batch of its texture and mode when nothing drawn since lies under any of
// its pixels; the frame stays what the draws in order make.
TEST_F(RendererTest, ADrawJoinsAnEarlierBatchOnlyPastDrawsItDoesNotTouch) {
    // White, blue and green sheets keep the pictures apart in the pixels, so a quad drawn in the
    // wrong order changes the frame as well as the count.
    auto sheet = solidTexture(4, 4, {255, 255, 255, 255});
    auto gate = solidTexture(4, 4, {0, 0, 255, 255});
    auto other = solidTexture(4, 4, {0, 255, 0, 255});
    struct Step {
        Texture* tex;
        Rect at;
        Color4B colour;
        BlendMode mode = BlendMode::Normal;
    };
    // Red is partly transparent, so its result depends on what was already there when it was
    // drawn.
    const Color4B red{255, 0, 0, 200}, white{255, 255, 255, 255}, glow{120, 60, 0, 255};
    // In the touching case the gate ends at x 40 and the sprite starts at 40.5: they do not
    // overlap, but both reach the pixel column 40 to 41, so the sprite needs its own call, 3 in
    // all. With two pictures between and neither under the sprites, the fourth and fifth quads go
    // back into the first sheet batch, so five quads make 3 calls.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int drawCalls;
    } cases[] = {
        {"a sprite beside the gate joins the run under it",
         {{sheet.get(), {0, 0, 20, 20}, white}, {gate.get(), {30, 30, 10, 10}, white}, {sheet.get(), {2, 40, 12, 12}, red}},
         2},
        {"a sprite over the gate stays above it",
         {{sheet.get(), {0, 0, 20, 20}, white}, {gate.get(), {30, 30, 10, 10}, white}, {sheet.get(), {34, 34, 12, 12}, red}},
         3},
        {"touching within a pixel counts as over",
         {{sheet.get(), {0, 0, 20, 20}, white}, {gate.get(), {30, 30, 10, 10}, white}, {sheet.get(), {40.5f, 30, 8, 8}, red}},
         3},
        {"two pictures between, the later one under the sprite",
         {{sheet.get(), {0, 0, 20, 20}, white},
          {gate.get(), {30, 30, 10, 10}, white},
          {other.get(), {0, 44, 16, 16}, white},
          {sheet.get(), {4, 48, 8, 8}, red}},
         4},
        {"two pictures between, neither under the sprite",
         {{sheet.get(), {0, 0, 20, 20}, white},
          {gate.get(), {30, 30, 10, 10}, white},
          {other.get(), {44, 0, 16, 16}, white},
          {sheet.get(), {4, 48, 8, 8}, red},
          {sheet.get(), {22, 2, 6, 6}, red}},
         3},
        {"another blend of the same texture is another kind",
         {{sheet.get(), {0, 0, 20, 20}, white},
          {gate.get(), {30, 30, 10, 10}, white},
          {sheet.get(), {2, 40, 12, 12}, glow, BlendMode::Additive}},
         3},
        {"a later sprite of the picture's own kind joins it past the run it does not touch",
         {{gate.get(), {30, 30, 10, 10}, white},
          {sheet.get(), {0, 0, 20, 20}, white},
          {gate.get(), {44, 44, 10, 10}, white},
          {sheet.get(), {4, 4, 8, 8}, red}},
         2},
    };
    for (const Case& c : cases) {
        // In order, one call per draw (a clip between each flushes it): what the frame must show.
        renderer().beginFrame({10, 10, 10, 255});
        for (const Step& s : c.steps) {
            renderer().pushClip({0, 0, 64, 64});
            renderer().drawQuad(s.tex, Quad::fromRect(s.at, s.colour), s.mode);
            renderer().popClip();
        }
        renderer().endFrame();
        const Image inOrder = surface->readPixels();

        renderer().beginFrame({10, 10, 10, 255});
        for (const Step& s : c.steps) renderer().drawQuad(s.tex, Quad::fromRect(s.at, s.colour), s.mode);
        renderer().endFrame();
        EXPECT_EQ(renderer().getLastFrameStats().drawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(renderer().getLastFrameStats().quads, int(c.steps.size())) << c.name;
        // Compared byte for byte, without the tolerance of near: both passes use the same
        // rasteriser and clear colour, so merging batches may not change even one rounding step.
        EXPECT_TRUE(surface->readPixels().pixels == inOrder.pixels) << c.name << ": the frame changed";
    }
}

// The quad lies wholly inside the clip, so the pixels would be the same either way and only the
// count tells. The third draw has the first one's clip state back, yet it must not join that
// batch.
TEST_F(RendererTest, ClipChangeEndsABatch) {
    auto a = solidTexture(4, 4, {255, 0, 0, 255});
    renderer().beginFrame();
    renderer().drawQuad(a.get(), Quad::fromRect({0, 0, 8, 8}, {255, 255, 255, 255}));
    renderer().pushClip({0, 0, 32, 32});
    renderer().drawQuad(a.get(), Quad::fromRect({0, 0, 8, 8}, {255, 255, 255, 255}));
    renderer().popClip();
    renderer().drawQuad(a.get(), Quad::fromRect({0, 0, 8, 8}, {255, 255, 255, 255}));
    renderer().endFrame();
    EXPECT_EQ(renderer().getLastFrameStats().drawCalls, 3);
}

TEST_F(RendererTest, DesignAreaScalesOntoTheOutput) {
    auto white = solidTexture(4, 4, {255, 255, 255, 255});
    // A 128 x 64 design area on a 64 x 64 output: half scale, centred vertically (16 px bands).
    renderer().setDesignToPixel(Renderer::fitDesign({128, 64}, 64, 64));
    renderer().beginFrame({0, 0, 0, 255});
    // At half scale with a 16 pixel band below, the 40 x 20 quad lands on output x 0 to 20 and y
    // 16 to 26. The probes are in output pixels counted from the bottom, not in design points.
    renderer().drawQuad(white.get(), Quad::fromRect({0, 0, 40, 20}, {255, 255, 255, 255}));
    renderer().endFrame();
    Image f = surface->readPixels();
    EXPECT_TRUE(near(pixelAt(f, 10, 20), {255, 255, 255, 255}));   // design (20, 8)
    EXPECT_TRUE(near(pixelAt(f, 10, 12), {0, 0, 0, 255}));         // below the design area
    EXPECT_TRUE(near(pixelAt(f, 24, 20), {0, 0, 0, 255}));         // right of the quad
}

// The first pass draws the red texture and then paints it blue; the second pass draws the same
// texture and must show the blue.
TEST_F(RendererTest, TextureEditsAreUploadedBeforeTheNextDraw) {
    auto t = solidTexture(4, 4, {255, 0, 0, 255});
    for (Color4B expected : {Color4B{255, 0, 0, 255}, Color4B{0, 0, 255, 255}}) {
        renderer().beginFrame({0, 0, 0, 255});
        renderer().drawQuad(t.get(), Quad::fromRect({0, 0, 64, 64}, {255, 255, 255, 255}));
        renderer().endFrame();
        EXPECT_TRUE(near(pixelAt(surface->readPixels(), 32, 32), expected));
        // The texels are written through the returned reference, after editImage has returned, so
        // the upload has to wait for the next draw. The rectangle names the area about to change.
        Image& img = t->editImage({0, 0, 4, 4});
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) img.set(x, y, {0, 0, 255, 255});
    }
}

TEST_F(RendererTest, TexturesOutliveTheirSurface) {
    auto t = solidTexture(4, 4, {255, 0, 0, 255});
    renderer().beginFrame();
    renderer().drawQuad(t.get(), Quad::fromRect({0, 0, 8, 8}, {255, 255, 255, 255}));
    renderer().endFrame();
    ASSERT_NE(t->getDeviceTexture(), nullptr);
    // The old renderer goes first while the texture lives on. renderer() reaches through
    // `surface`, so it may not be called again until the new one is in place.
    surface.reset();
    // A new surface uploads again rather than using the dead renderer's copy.
    surface = HeadlessSurface::create(16, 16);
    renderer().beginFrame({0, 0, 0, 255});
    renderer().drawQuad(t.get(), Quad::fromRect({0, 0, 16, 16}, {255, 255, 255, 255}));
    renderer().endFrame();
    EXPECT_TRUE(near(pixelAt(surface->readPixels(), 8, 8), {255, 0, 0, 255}));
}

// Index 7 points past the three vertices, and the whole draw is dropped rather than the one
// corner. The probe (8, 8) is inside the triangle, since 8 + 8 is less than 64, so it is black
// after the bad draw and white after the good one, which adds no log line.
TEST_F(RendererTest, TrianglesWithBadIndicesAreDroppedWithALogLine) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    Vertex v[3] = {{0, 0, {255, 255, 255, 255}, 0, 0}, {64, 0, {255, 255, 255, 255}, 0, 0},
                   {0, 64, {255, 255, 255, 255}, 0, 0}};
    const int good[3] = {0, 1, 2}, bad[3] = {0, 1, 7};
    renderer().beginFrame({0, 0, 0, 255});
    renderer().drawTriangles(nullptr, v, 3, bad, 3);
    renderer().endFrame();
    EXPECT_TRUE(near(pixelAt(surface->readPixels(), 8, 8), {0, 0, 0, 255}));
    renderer().beginFrame({0, 0, 0, 255});
    renderer().drawTriangles(nullptr, v, 3, good, 3);
    renderer().endFrame();
    setLogSink(nullptr);
    EXPECT_TRUE(near(pixelAt(surface->readPixels(), 8, 8), {255, 255, 255, 255}));
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(RendererTest, SavedPngHoldsTheFramePixels) {
    auto white = solidTexture(4, 4, {255, 255, 255, 255});
    renderer().beginFrame({10, 20, 30, 255});
    renderer().drawQuad(white.get(), Quad::fromRect({8, 8, 16, 16}, {200, 100, 50, 255}));
    renderer().endFrame();
    ::test::TempDir dir;
    std::string path = dir / "frame.png";
    ASSERT_TRUE(surface->savePng(path));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image back;
    ASSERT_TRUE(decodeImage(bytes, back));
    Image frame = surface->readPixels();
    ASSERT_EQ(back.width, frame.width);
    ASSERT_EQ(back.height, frame.height);
    // PNG is lossless, so the bytes must match exactly. The probes below then check the decoded
    // picture against the colours drawn, which also fixes its row order: upside down, the quad
    // would sit at y 40 to 56 and miss (16, 16).
    EXPECT_EQ(back.pixels, frame.pixels);
    EXPECT_TRUE(near(pixelAt(back, 16, 16), {200, 100, 50, 255}));
    EXPECT_TRUE(near(pixelAt(back, 2, 2), {10, 20, 30, 255}));
}

}  // namespace
}  // namespace eng::test

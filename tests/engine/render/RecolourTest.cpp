// The ball frames' recolour rule on a table of texels and tints.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "engine/render/Program.h"
#include "engine/render/Recolour.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace eng::test {
namespace {

struct RecolourCase {
    Color4B texel;
    Color3B tint;
    Color4B expected;
};

TEST(Recolour, KeepsLightnessAndAlphaTakesHueAndSaturation) {
    const RecolourCase cases[] = {
        // Black tint: the texel as it is, whatever it holds.
        {{12, 200, 90, 77}, {0, 0, 0}, {12, 200, 90, 77}},
        {{255, 255, 255, 255}, {0, 0, 0}, {255, 255, 255, 255}},
        // Mid grey (l = 0.5) under pure red: full red.
        {{128, 128, 128, 255}, {255, 0, 0}, {255, 1, 1, 255}},
        // White tint has no saturation: the texel turns grey of its own lightness.
        {{255, 0, 0, 200}, {255, 255, 255}, {128, 128, 128, 200}},
        // White and black texels stay white and black under any colour.
        {{255, 255, 255, 255}, {40, 60, 251}, {255, 255, 255, 255}},
        {{0, 0, 0, 255}, {40, 60, 251}, {0, 0, 0, 255}},
        // The rows below were worked out with an independent HLS conversion.
        // Dark grey (l = 0.25) under the green ball tint.
        {{64, 64, 64, 255}, {51, 236, 29}, {21, 118, 10, 255}},
        // Light grey (l = 0.75) under the blue tint: the other saturation branch.
        {{191, 191, 191, 255}, {40, 60, 251}, {129, 141, 253, 255}},
        // A coloured texel keeps only its lightness: red (l = 0.5) under yellow.
        {{255, 0, 0, 128}, {253, 222, 12}, {253, 221, 2, 128}},
        // Mid grey under the red tint is more saturated than the tint; alpha 0 stays 0.
        {{128, 128, 128, 0}, {251, 52, 42}, {250, 17, 6, 0}},
    };
    for (const auto& c : cases) {
        Color4B out = recolourTexel(c.texel, c.tint);
        EXPECT_TRUE(near(out, c.expected, 1))
            << "texel (" << int(c.texel.r) << "," << int(c.texel.g) << "," << int(c.texel.b) << ") tint ("
            << int(c.tint.r) << "," << int(c.tint.g) << "," << int(c.tint.b) << ")";
        EXPECT_EQ(out.a, c.expected.a);
    }
}

TEST(Recolour, HslRoundTripsEveryPrimaryAndMix) {
    for (Color3B c : {Color3B{255, 0, 0}, Color3B{0, 255, 0}, Color3B{0, 0, 255}, Color3B{236, 6, 234},
                      Color3B{255, 164, 75}, Color3B{26, 215, 217}, Color3B{10, 10, 10}}) {
        Hsl hsl = rgbToHsl(c.r / 255.f, c.g / 255.f, c.b / 255.f);
        float r, g, b;
        hslToRgb(hsl, r, g, b);
        EXPECT_NEAR(r * 255, c.r, 0.5);
        EXPECT_NEAR(g * 255, c.g, 0.5);
        EXPECT_NEAR(b * 255, c.b, 0.5);
    }
}

// A sheet of varied texels: every lightness, hue and alpha the rule can meet.
Image variedSheet(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.set(x, y, {uint8_t(x * 37 + y * 11), uint8_t(x * 5 + y * 53), uint8_t(x * 91 + y * 7), uint8_t(x * 13 + y * 29)});
    return img;
}

// The texels of `rect` in tex, as the cell's place in the texture holds them.
Image cellPixels(const Texture* tex, const Rect& rect) {
    Image out(int(rect.size.width), int(rect.size.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.set(x, y, tex->getImage().at(int(rect.origin.x) + x, int(rect.origin.y) + y));
    return out;
}

TEST(Recolour, EveryTintOfEveryFrameIsACellOfTheSheetsBandWithTheRulesPixels) {
    const Image source = variedSheet(64, 40);
    RefPtr<Texture> sheet(Texture::createWithImage(source, "sheet"));
    ASSERT_TRUE(sheet->reserveBand(RecolourProgram::kBandRows));  // as a sheet does when it loads
    ProgramCache programs;
    auto* recolour = static_cast<RecolourProgram*>(programs.getProgram(RecolourProgram::kName));
    ASSERT_NE(recolour, nullptr);

    Rect same(3, 4, 10, 9);
    EXPECT_EQ(recolour->textureFor(sheet.get(), same, {0, 0, 0}), sheet.get()) << "black: the frame as it is";
    EXPECT_EQ(same.origin.x, 3);
    EXPECT_EQ(recolour->getCellCount(), 0u);

    const Rect frames[] = {{3, 4, 10, 9}, {20, 0, 16, 16}, {40, 30, 24, 10}};
    const Color3B tints[] = {{255, 255, 255}, {51, 236, 29}, {251, 52, 42}, {40, 60, 251}, {253, 222, 12}};
    std::vector<Rect> placed;
    for (const Rect& f : frames)
        for (Color3B tint : tints) {
            Rect r = f;
            ASSERT_EQ(recolour->textureFor(sheet.get(), r, tint), sheet.get()) << "one texture for every tint";
            EXPECT_GE(r.origin.y, 40) << "cells lie below the sheet's own frames";
            EXPECT_EQ(r.size.width, f.size.width);
            EXPECT_EQ(r.size.height, f.size.height);
            // Today's rule, run over the whole sheet as a recoloured copy would have it.
            Image copy(source.width, source.height);
            recolourRect(source, copy, {int(f.origin.x), int(f.origin.y), int(f.size.width), int(f.size.height)}, tint);
            EXPECT_EQ(cellPixels(sheet.get(), r).pixels, cellPixels(Texture::createWithImage(copy), f).pixels)
                << "frame at " << f.origin.x << " tint " << int(tint.r) << "," << int(tint.g) << "," << int(tint.b);
            for (const Rect& other : placed) EXPECT_FALSE(other.intersectsRect(r)) << "cells never overlap";
            placed.push_back(r);
            Rect again = f;
            recolour->textureFor(sheet.get(), again, tint);
            EXPECT_EQ(again.origin, r.origin) << "a cell is made once";
        }
    EXPECT_EQ(recolour->getCellCount(), 15u);
    EXPECT_EQ(recolour->getOverflowPageCount(), 0u);
    EXPECT_EQ(sheet->getBandTop(), 40);
    // The sheet's own texels are untouched.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(sheet->getImage().at(x, y), source.at(x, y));
    AutoreleasePool::current().drain();
}

TEST(Recolour, ASheetWithoutItsPixelsStillRecoloursWhatItShowedAndOverflowsToAPage) {
    RefPtr<Texture> sheet(Texture::createWithImage(variedSheet(32, 32), "sheet"));
    ASSERT_TRUE(sheet->reserveBand(64));
    ProgramCache programs;
    auto* recolour = static_cast<RecolourProgram*>(programs.getProgram(RecolourProgram::kName));
    Rect f(2, 2, 8, 8);
    Rect red = f;
    recolour->textureFor(sheet.get(), red, {251, 52, 42});
    // Uploaded and dropped, as a window's renderer does: a new tint of a known frame goes in as a patch.
    sheet->releasePixels();
    Rect blue = f;
    EXPECT_EQ(recolour->textureFor(sheet.get(), blue, {40, 60, 251}), sheet.get());
    ASSERT_TRUE(sheet->hasPatches());
    std::vector<Texture::Patch> patches = sheet->takePatches();
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0].x, int(blue.origin.x));
    EXPECT_EQ(patches[0].pixels.at(3, 3), recolourTexel(variedSheet(32, 32).at(5, 5), {40, 60, 251}));
    // A frame never seen before has no texels left to recolour: it draws as it is.
    Rect unseen(20, 20, 8, 8);
    EXPECT_EQ(recolour->textureFor(sheet.get(), unseen, {40, 60, 251}), sheet.get());
    EXPECT_EQ(unseen.origin.x, 20);
    // A picture without a band puts its cells on a page of their own.
    RefPtr<Texture> plain(Texture::createWithImage(variedSheet(16, 16), "plain"));
    Rect p(0, 0, 8, 8);
    Texture* page = recolour->textureFor(plain.get(), p, {251, 52, 42});
    ASSERT_NE(page, plain.get());
    EXPECT_FALSE(plain->hasBand()) << "no band grows under quads already batched";
    EXPECT_EQ(page->getImage().at(int(p.origin.x) + 1, int(p.origin.y) + 1),
              recolourTexel(variedSheet(16, 16).at(1, 1), {251, 52, 42}));
    EXPECT_EQ(recolour->getOverflowPageCount(), 1u);
    // A flood of tints fills the band, then more pages take the rest.
    Texture* last = sheet.get();
    for (int i = 1; i < 2000 && last == sheet.get(); ++i) {
        Rect r = f;
        last = recolour->textureFor(sheet.get(), r, {uint8_t(i % 251 + 1), uint8_t(i / 251 + 1), 7});
    }
    EXPECT_NE(last, sheet.get()) << "the band filled up";
    EXPECT_EQ(last, page) << "the page with room takes the cell";
    AutoreleasePool::current().drain();
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// A window's renderer drops a file picture's pixels after the first upload. The sheet is drawn on
// the loading and home screens long before a level asks for its ball tints, so a sheet with a band
// must keep its pixels, or every ball would come out grey.
class RecolourAfterUpload : public HeadlessTest {};

TEST_F(RecolourAfterUpload, ASheetDrawnBeforeAnyTintStillRecoloursFramesItNeverShowed) {
    RefPtr<Texture> sheet(Texture::createWithImage(variedSheet(32, 32), "sheet"));
    sheet->setPixelsReleasable(true);  // as the texture cache marks pictures loaded from files
    ASSERT_TRUE(sheet->reserveBand(64));
    renderer().setReleasePixelsAfterUpload(true);
    renderer().beginFrame({0, 0, 0, 255});
    renderer().drawQuad(sheet.get(), Quad::fromRect({0, 0, 32, 32}, {255, 255, 255, 255}));
    renderer().endFrame();
    ASSERT_NE(sheet->getDeviceTexture(), nullptr) << "the sheet was uploaded";
    EXPECT_TRUE(sheet->hasPixels()) << "a sheet with a band keeps its pixels after the upload";

    ProgramCache programs;
    auto* recolour = static_cast<RecolourProgram*>(programs.getProgram(RecolourProgram::kName));
    Rect frame(20, 20, 8, 8);
    ASSERT_EQ(recolour->textureFor(sheet.get(), frame, {40, 60, 251}), sheet.get());
    EXPECT_GE(frame.origin.y, float(sheet->getBandTop())) << "the tint is a cell of the band, not the grey frame";
    EXPECT_EQ(sheet->getImage().at(int(frame.origin.x) + 3, int(frame.origin.y) + 3),
              recolourTexel(variedSheet(32, 32).at(23, 23), {40, 60, 251}));
    AutoreleasePool::current().drain();
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// A sheet whose owner handed the recolour rule the texels of its ball frames may drop its pixel copy
// after the upload, as every other file picture does: later tints of those frames still come out
// exactly as the rule makes them, into the band as patches, and any other frame draws as it is.
class RecolourFromKeptTexels : public HeadlessTest {};

TEST_F(RecolourFromKeptTexels, ASheetThatKeptItsBallTexelsDropsItsPixelsAndStillRecoloursExactly) {
    const Image source = variedSheet(40, 32);
    RefPtr<Texture> sheet(Texture::createWithImage(source, "sheet"));
    sheet->setPixelsReleasable(true);
    ASSERT_TRUE(sheet->reserveBand(64));
    ProgramCache programs;
    auto* recolour = static_cast<RecolourProgram*>(programs.getProgram(RecolourProgram::kName));
    const Rect balls[] = {{2, 2, 8, 8}, {12, 2, 10, 9}, {25, 20, 15, 12}};
    for (const Rect& f : balls) ASSERT_TRUE(recolour->keepSource(sheet.get(), f));
    sheet->setPixelsReleasable(true);  // what the game does once the ball texels are kept

    renderer().setReleasePixelsAfterUpload(true);
    renderer().beginFrame({0, 0, 0, 255});
    renderer().drawQuad(sheet.get(), Quad::fromRect({0, 0, 40, 32}, {255, 255, 255, 255}));
    renderer().endFrame();
    ASSERT_NE(sheet->getDeviceTexture(), nullptr);
    EXPECT_FALSE(sheet->hasPixels()) << "the sheet's pixel copy goes with the upload";
    EXPECT_TRUE(recolour->hasSource(sheet.get(), balls[1]));

    const Color3B tints[] = {{251, 52, 42}, {40, 60, 251}, {51, 236, 29}, {255, 255, 255}};
    for (const Rect& f : balls)
        for (Color3B tint : tints) {
            Rect r = f;
            ASSERT_EQ(recolour->textureFor(sheet.get(), r, tint), sheet.get());
            EXPECT_GE(r.origin.y, float(sheet->getBandTop())) << "a cell of the band";
            std::vector<Texture::Patch> patches = sheet->takePatches();
            ASSERT_EQ(patches.size(), 1u);
            EXPECT_EQ(patches[0].x, int(r.origin.x));
            EXPECT_EQ(patches[0].y, int(r.origin.y));
            Image expected(source.width, source.height);
            recolourRect(source, expected, {int(f.origin.x), int(f.origin.y), int(f.size.width), int(f.size.height)}, tint);
            const Image& cell = patches[0].pixels;
            ASSERT_EQ(cell.width, int(f.size.width));
            ASSERT_EQ(cell.height, int(f.size.height));
            for (int y = 0; y < cell.height; ++y)
                for (int x = 0; x < cell.width; ++x)
                    ASSERT_EQ(cell.at(x, y), expected.at(int(f.origin.x) + x, int(f.origin.y) + y))
                        << "frame at " << f.origin.x << "," << f.origin.y << " texel " << x << "," << y;
        }

    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    Rect other(30, 2, 6, 6);
    EXPECT_EQ(recolour->textureFor(sheet.get(), other, {40, 60, 251}), sheet.get());
    EXPECT_EQ(other.origin.x, 30) << "a frame never kept draws as it is";
    Rect again(30, 2, 6, 6);
    recolour->textureFor(sheet.get(), again, {251, 52, 42});
    setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 1u) << "said once, not per frame drawn";
    EXPECT_FALSE(recolour->keepSource(sheet.get(), other)) << "no pixels left to keep it from";
    EXPECT_TRUE(recolour->keepSource(sheet.get(), balls[0])) << "kept before";
    AutoreleasePool::current().drain();
}

}  // namespace
}  // namespace eng::test

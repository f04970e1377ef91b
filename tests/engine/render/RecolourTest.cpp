// The ball frames' recolour rule on a table of texels and tints.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "engine/render/Program.h"
#include "engine/render/Recolour.h"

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

TEST(Recolour, ProgramCachesOneTexturePerTintAndFillsOnlyAskedRects) {
    Image grey(8, 4, {128, 128, 128, 255});
    RefPtr<Texture> sheet(Texture::createWithImage(grey, "sheet"));
    ProgramCache programs;
    Program* p = programs.getProgram(RecolourProgram::kName);
    ASSERT_NE(p, nullptr);
    auto* recolour = static_cast<RecolourProgram*>(p);

    EXPECT_EQ(p->textureFor(sheet.get(), {0, 0, 4, 4}, {0, 0, 0}), sheet.get());
    Texture* red = p->textureFor(sheet.get(), {0, 0, 4, 4}, {255, 0, 0});
    ASSERT_NE(red, sheet.get());
    EXPECT_TRUE(near(red->getImage().at(1, 1), {255, 1, 1, 255}, 1));
    EXPECT_EQ(red->getImage().at(6, 1).a, 0) << "the right half was never asked for";
    EXPECT_EQ(p->textureFor(sheet.get(), {4, 0, 4, 4}, {255, 0, 0}), red);
    EXPECT_TRUE(near(red->getImage().at(6, 1), {255, 1, 1, 255}, 1));
    Texture* blue = p->textureFor(sheet.get(), {0, 0, 4, 4}, {0, 0, 255});
    EXPECT_NE(blue, red);
    EXPECT_EQ(recolour->getCachedTextureCount(), 2u);
    EXPECT_EQ(programs.getProgram("no such program"), nullptr);
    AutoreleasePool::current().drain();
}

}  // namespace
}  // namespace eng::test

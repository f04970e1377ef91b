// Text pictures: Latin and Chinese both show, outline and shadow land where they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Font.h"

namespace eng::test {
namespace {

struct Coverage {
    int inked = 0;  // pixels with some alpha
    long sumR = 0, sumG = 0, sumB = 0;
};

Coverage coverage(const Image& img) {
    Coverage c;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Color4B p = img.at(x, y);
            if (p.a > 128) {
                ++c.inked;
                c.sumR += p.r, c.sumG += p.g, c.sumB += p.b;
            }
        }
    return c;
}

class FontTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::current().drain(); }
    Font font;
};

TEST_F(FontTest, LatinAndChineseBothInk) {
    TextStyle style;
    style.fontSize = 24;
    style.color = {255, 200, 0, 255};
    for (const char* text : {"Level 12", "关卡 12", "生命已满", "Ünïcödé"}) {
        Image img = font.render(text, style);
        ASSERT_FALSE(img.empty()) << text;
        Coverage c = coverage(img);
        // A missing glyph draws a hollow box at best: demand real ink, roughly a tenth of the area.
        EXPECT_GT(c.inked, img.width * img.height / 12) << text;
        EXPECT_NEAR(c.sumR / double(c.inked), 255, 1) << text;
        EXPECT_NEAR(c.sumB / double(c.inked), 0, 1) << text;
    }
    EXPECT_TRUE(font.render("", style).empty());
}

TEST_F(FontTest, ChineseTextFindsAFaceThatHasIt) {
    std::string file = Font::findFontFile("", "生命已满");
    ASSERT_FALSE(file.empty());
    // The same text at the same size is wider than one space: not a row of blanks.
    TextStyle style;
    Image zh = font.render("生命已满", style);
    Image dots = font.render("....", style);
    EXPECT_GT(zh.width, dots.width);
}

TEST_F(FontTest, OutlineWidensAndShowsItsColour) {
    TextStyle plain;
    plain.fontSize = 30;
    plain.color = {255, 255, 255, 255};
    TextStyle outlined = plain;
    outlined.outlineWidth = 3;
    outlined.outlineColor = {182, 49, 62, 255};
    Image a = font.render("5", plain), b = font.render("5", outlined);
    EXPECT_EQ(b.width, a.width + 6);
    EXPECT_EQ(b.height, a.height + 6);
    int outlinePixels = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            Color4B p = b.at(x, y);
            if (p.a == 255 && p.r == 182 && p.g == 49 && p.b == 62) ++outlinePixels;
        }
    EXPECT_GT(outlinePixels, 20);
}

TEST_F(FontTest, ShadowFallsBelowRightAndBlurs) {
    TextStyle s;
    s.fontSize = 30;
    s.color = {255, 255, 255, 255};
    s.shadow = true;
    s.shadowColor = {15, 69, 157, 255};
    s.shadowOffset = {3, -3};
    TextStyle unshadowed;
    unshadowed.fontSize = 30;
    Image plain = font.render("I", unshadowed);
    Image sharp = font.render("I", s);
    s.shadowBlur = 2;
    Image soft = font.render("I", s);
    EXPECT_EQ(sharp.width, plain.width + 3);
    EXPECT_EQ(sharp.height, plain.height + 3);
    // The shadow's ink is the fill's ink moved 3 right and 3 down.
    auto box = [&](Color4B want) {
        int x0 = sharp.width, y0 = sharp.height, x1 = -1, y1 = -1;
        for (int y = 0; y < sharp.height; ++y)
            for (int x = 0; x < sharp.width; ++x) {
                Color4B p = sharp.at(x, y);
                if (p.a > 200 && p.r == want.r && p.g == want.g && p.b == want.b)
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        return std::array<int, 4>{x0, y0, x1, y1};
    };
    auto fill = box({255, 255, 255, 255}), shade = box({15, 69, 157, 255});
    ASSERT_GE(fill[2], 0);
    ASSERT_GE(shade[2], 0);
    EXPECT_EQ(shade[2], fill[2] + 3);
    EXPECT_EQ(shade[3], fill[3] + 3);
    EXPECT_GT(soft.width, sharp.width);
    // Blur leaves partial alpha where the sharp shadow has only 0 or 255 at its edge.
    int partial = 0;
    for (std::size_t i = 3; i < soft.pixels.size(); i += 4) partial += soft.pixels[i] > 10 && soft.pixels[i] < 245;
    EXPECT_GT(partial, 20);
}

TEST_F(FontTest, RenderedTextIsCachedUntilPushedOut) {
    TextStyle s;
    Texture* a = font.textureFor("100", s);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(font.textureFor("100", s), a);
    TextStyle red = s;
    red.color = {255, 0, 0, 255};
    EXPECT_NE(font.textureFor("100", red), a);
    EXPECT_EQ(font.getCachedTextCount(), 2u);
    font.setCacheCapacity(1);
    EXPECT_EQ(font.getCachedTextCount(), 1u);
    EXPECT_EQ(font.textureFor("", s), nullptr);
}

// A counter that changes every frame makes a new text each time. Texts nothing shows any more keep
// at most the budget's bytes, oldest going first; a text still shown stays cached however old, and a
// text used again comes back as the same texture.
TEST_F(FontTest, TextsNothingShowsKeepAtMostTheBudgetAndShownOnesStay) {
    TextStyle s;
    s.fontSize = 20;
    RefPtr<Texture> shown(font.textureFor("Best", s));
    ASSERT_TRUE(shown);
    const std::size_t one = font.textureFor("0/3710", s)->getMemoryBytes();
    ASSERT_GT(one, 0u);
    const std::size_t budget = one * 10;
    font.setUnusedBudget(budget);
    auto unusedBytes = [&] { return font.getMemoryBytes() - shown->getMemoryBytes(); };
    for (int i = 1; i <= 300; ++i) {
        font.textureFor(std::to_string(i) + "/3710", s);
        AutoreleasePool::current().drain();  // the frame ends: nothing holds the counter's old text
        ASSERT_LE(unusedBytes(), budget + 2 * one) << "after " << i << " counter texts";
    }
    EXPECT_LT(font.getCachedTextCount(), 30u);
    EXPECT_GT(font.getCachedTextCount(), 5u) << "the budget still keeps some";
    EXPECT_EQ(font.textureFor("Best", s), shown.get()) << "a shown text is never pushed out";
    Texture* recent = font.textureFor("300/3710", s);
    EXPECT_EQ(font.textureFor("300/3710", s), recent);
    // No budget at all: only texts still shown stay.
    font.setUnusedBudget(0);
    EXPECT_EQ(font.getCachedTextCount(), 1u);
    EXPECT_EQ(font.textureFor("Best", s), shown.get());
}

TEST_F(FontTest, MultiLineTextStacksAndAligns) {
    TextStyle s;
    s.fontSize = 20;
    Image one = font.render("WWWW", s), two = font.render("WWWW\nI", s);
    EXPECT_EQ(two.width, one.width);
    EXPECT_GT(two.height, one.height * 3 / 2);
    auto inkColumns = [](const Image& img, int y0) {
        int lo = img.width, hi = -1;
        for (int y = y0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.at(x, y).a > 128) lo = std::min(lo, x), hi = std::max(hi, x);
        return std::pair{lo, hi};
    };
    s.align = TextHAlign::Left;
    auto left = inkColumns(font.render("WWWW\nI", s), one.height + 2);
    s.align = TextHAlign::Right;
    auto right = inkColumns(font.render("WWWW\nI", s), one.height + 2);
    EXPECT_LT(left.second, one.width / 4);
    EXPECT_GT(right.first, one.width * 3 / 4);
}

TEST_F(FontTest, MissingFontFileIsLoggedAndDrawsNothing) {
    TextStyle s;
    s.fontName = "/no/such/font.ttf";
    EXPECT_TRUE(font.render("abc", s).empty());
}

// With no usable font on the machine the line says what was looked for, not an empty file name;
// once a family, however many texts ask.
TEST_F(FontTest, NoUsableFontNamesWhatItLookedFor) {
    std::vector<std::string> lines;
    setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    font.setFinder([](const std::string&, const std::string&) { return std::string(); });
    TextStyle s;
    s.fontName = "Orbela Sans";
    EXPECT_TRUE(font.render("abc", s).empty());
    EXPECT_TRUE(font.render("abd", s).empty());
    EXPECT_FALSE(font.prepare("", 20));
    setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Font: no font file found for the family \"Orbela Sans\": fontconfig knows no usable font");
    EXPECT_NE(lines[1].find("the family \"sans-serif\""), std::string::npos) << lines[1];
    for (const std::string& l : lines) EXPECT_EQ(l.find("\"\""), std::string::npos) << l;

    // A face that lacks characters names them when no fallback has them either.
    std::vector<std::string> fallback;
    setLogSink([&fallback](const std::string& l) { fallback.push_back(l); });
    font.setFinder([](const std::string& family, const std::string& text) {
        return text.empty() ? Font::findFontFile(family, text) : std::string();
    });
    s.fontName = "";
    EXPECT_FALSE(font.render("a\xe7\x94\x9f\xe5\x91\xbd", s).empty()) << "the family's own face still draws";
    setLogSink(nullptr);
    ASSERT_EQ(fallback.size(), 1u);
    EXPECT_NE(fallback[0].find("with the characters U+751F U+547D"), std::string::npos) << fallback[0];
}

}  // namespace
}  // namespace eng::test

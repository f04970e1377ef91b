// The sheet packer, on small made-up frames.
#include <gtest/gtest.h>

#include "sheetpack/SheetPacker.h"

namespace {

// Builds an RGBA picture that is clear except for the opaque rectangle. Red and green hold the
// texel's own column and row, so a test can tell where a packed texel came from. Both are cut to a
// byte, so the marks repeat from 256 on. The rectangle must lie inside the picture, because the
// loops write through at() without a check of their own.
tools::SheetFrame frame(const std::string& name, int w, int h, tools::Rect opaque) {
  tools::SheetFrame f;
  f.name = name;
  f.source.w = w;
  f.source.h = h;
  f.source.px.assign(static_cast<size_t>(w) * h * 4, 0);
  for (int y = opaque.y; y < opaque.y + opaque.h; ++y)
    for (int x = opaque.x; x < opaque.x + opaque.w; ++x) {
      auto* p = f.source.at(x, y);
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 7;
      p[3] = 255;
    }
  return f;
}

}  // namespace

TEST(SheetPacker, TrimsFramesAndRecordsTheOffsetOfTheTrim) {
  // A 40x20 picture whose ink is a 10x6 block at (25, 2): right of centre and above it.
  std::vector<tools::SheetFrame> in = {frame("a.png", 40, 20, {25, 2, 10, 6}), frame("b.png", 8, 8, {0, 0, 8, 8})};
  tools::Sheet sheet;
  std::string error;
  ASSERT_TRUE(tools::packSheet(in, 1024, 2, sheet, error)) << error;
  ASSERT_EQ(sheet.frames.size(), 2u);
  const tools::SheetFrame& a = sheet.frames[0];
  EXPECT_EQ(a.name, "a.png");
  EXPECT_EQ(a.trim.w, 10);
  EXPECT_EQ(a.trim.h, 6);
  // The trimmed texels land on the sheet unchanged.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) {
      const auto* p = sheet.texture.at(a.x + x, a.y + y);
      ASSERT_EQ(p[0], 25 + x);
      ASSERT_EQ(p[1], 2 + y);
      ASSERT_EQ(p[3], 255);
    }
  // The trim starts at (25, 2) and measures 10x6, so its centre is 25 + 5 = 30 across and 2 + 3 =
  // 5 down.
  std::string plist = tools::sheetPlist(sheet, "Ui/t.pvr.ccz");
  // Centre of the trim (30, 5) against the centre of the source (20, 10), y up: (10, 5).
  EXPECT_NE(plist.find("<key>offsetX</key><real>10</real><key>offsetY</key><real>5</real>"), std::string::npos) << plist;
  EXPECT_NE(plist.find("<key>sourceW</key><integer>40</integer><key>sourceH</key><integer>20</integer>"),
            std::string::npos);
  EXPECT_NE(plist.find("<string>Ui/t.pvr.ccz</string>"), std::string::npos);
}

TEST(SheetPacker, ManyFramesNeverOverlapAndStayInside) {
  std::vector<tools::SheetFrame> in;
  for (int i = 0; i < 60; ++i) {
    // Spreads the sizes over 5..94 by 5..74 without a random source, so each run packs the same
    // set; frame 1 is 42x58. The opaque part fills the whole frame, so trimming takes nothing off.
    int w = 5 + (i * 37) % 90, h = 5 + (i * 53) % 70;
    in.push_back(frame("f" + std::to_string(i) + ".png", w, h, {0, 0, w, h}));
  }
  tools::Sheet sheet;
  std::string error;
  ASSERT_TRUE(tools::packSheet(in, 2048, 2, sheet, error)) << error;
  for (size_t i = 0; i < sheet.frames.size(); ++i) {
    const auto& a = sheet.frames[i];
    EXPECT_LE(a.x + a.trim.w, sheet.texture.w);
    EXPECT_LE(a.y + a.trim.h, sheet.texture.h);
    for (size_t j = i + 1; j < sheet.frames.size(); ++j) {
      const auto& b = sheet.frames[j];
      // Two boxes are apart when one ends at or before the other's start on either axis; shared
      // edges pass.
      bool apart = a.x + a.trim.w <= b.x || b.x + b.trim.w <= a.x || a.y + a.trim.h <= b.y || b.y + b.trim.h <= a.y;
      ASSERT_TRUE(apart) << a.name << " / " << b.name;
    }
  }
}

TEST(SheetPacker, RefusesDuplicateNamesAndFramesTooLarge) {
  tools::Sheet sheet;
  std::string error;
  // Two 4x4 frames fit easily into 256, so the repeated name is what gets refused.
  EXPECT_FALSE(tools::packSheet({frame("x.png", 4, 4, {0, 0, 4, 4}), frame("x.png", 4, 4, {0, 0, 4, 4})}, 256, 2,
                                sheet, error));
  EXPECT_NE(error.find("x.png"), std::string::npos);
  EXPECT_FALSE(tools::packSheet({frame("big.png", 600, 10, {0, 0, 600, 10})}, 512, 2, sheet, error));
}

TEST(SheetPacker, AFullyClearFrameKeepsOneTexel) {
  tools::Sheet sheet;
  std::string error;
  // The empty rectangle paints nothing, which leaves the trim no ink to find.
  ASSERT_TRUE(tools::packSheet({frame("clear.png", 16, 16, {0, 0, 0, 0})}, 256, 2, sheet, error)) << error;
  EXPECT_EQ(sheet.frames[0].trim.w, 1);
  EXPECT_EQ(sheet.frames[0].trim.h, 1);
}

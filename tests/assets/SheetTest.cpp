// The sprite sheet of a level in play: every frame the game asks for, packed without overlap,
// in an archive that opens with the launcher's key and only with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "assets/RuntimeTree.h"

using namespace assets_test;

namespace {

const std::uint32_t kKey[4] = {ORBELA_SHEET_KEY};

// Opens and decodes the sheet once for the whole suite, which works because the tests only read
// it. Both objects are owned here and freed after the last test.
class Sheet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    info = new SheetInfo(readSheet("Ui/game.plist"));
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(openArchive(readBytes(runtimePath("Ui/game.pvr.ccz")), kKey, png));
    texture = new Pixels;
    ASSERT_TRUE(decodePicture(png, *texture));
  }
  static void TearDownTestSuite() {
    delete info;
    delete texture;
  }
  static SheetInfo* info;
  static Pixels* texture;
};
SheetInfo* Sheet::info = nullptr;
Pixels* Sheet::texture = nullptr;

std::vector<std::string> framesOfPlay() {
  std::vector<std::string> names = {"shadow.png", "caiqiu.png", "huoyan.png", "shandian.png", "shalou.png",
                                    "gangzhu.png", "zhunxin.png", "star.png", "add.png", "entrance1.png",
                                    "crosshair.png", "shizixing.png", "hourglass.png", "win+1.png",
                                    "winlove.png", "winsprogress.png"};
  // Numbers are padded to two digits: 7 gives roll_07.png, 12 gives roll_12.png.
  for (int i = 0; i < 20; ++i) names.push_back("roll_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png");
  return names;
}

}  // namespace

TEST_F(Sheet, NamesItsArchiveAndHoldsEveryFrameOfPlay) {
  EXPECT_EQ(info->texture, "Ui/game.pvr.ccz");
  // EXPECT rather than ASSERT, so one run lists all the missing frames.
  for (const std::string& name : framesOfPlay()) EXPECT_TRUE(info->frames.count(name)) << name;
}

TEST_F(Sheet, FramesLieInsideTheTextureAndNeverOverlap) {
  std::vector<std::pair<std::string, FrameRect>> all(info->frames.begin(), info->frames.end());
  for (const auto& [name, r] : all) {
    EXPECT_GT(r.w, 0) << name;
    EXPECT_GE(r.x, 0) << name;
    EXPECT_LE(r.x + r.w, texture->w) << name;
    EXPECT_LE(r.y + r.h, texture->h) << name;
    EXPECT_LE(r.w, r.sourceW) << name;
    EXPECT_LE(r.h, r.sourceH) << name;
    // The trim plus its offset must stay inside the untrimmed picture.
    EXPECT_LE(std::abs(r.offsetX) * 2, r.sourceW - r.w + 0.01) << name;
    // The offset is the shift between the two centres. A picture 60 high trimmed to 40 leaves 20
    // rows to share: an offset of 10 passes, as 2 * 10 is 20, and 11 fails. The 0.01 allows for
    // rounding in the stored decimals.
    EXPECT_LE(std::abs(r.offsetY) * 2, r.sourceH - r.h + 0.01) << name;
  }
  // Starting j at i + 1 compares each pair once and keeps a frame from being compared with itself.
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      const FrameRect &a = all[i].second, &b = all[j].second;
      // One separating side is enough, and edges may touch: a frame with x 0 and w 10 is apart
      // from one that starts at x 10.
      bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << all[i].first << " overlaps " << all[j].first;
    }
}

TEST_F(Sheet, EveryFrameShowsSomethingAtItsTrimEdges) {
  // A trim is tight: each frame has an opaque texel on its first and last row. A fully clear
  // frame (the last tick of a fade) keeps a single clear texel.
  for (const auto& [name, r] : info->frames) {
    // The row scan below would demand a visible texel, so the single-texel frame is checked for
    // alpha 0 and skipped.
    if (r.w == 1 && r.h == 1) {
      EXPECT_EQ(texture->at(r.x, r.y)[3], 0) << name;
      continue;
    }
    bool top = false, bottom = false;
    for (int x = r.x; x < r.x + r.w; ++x) {
      // Any alpha above 0 counts, so a soft, antialiased edge still passes as tight.
      top = top || texture->at(x, r.y)[3] > 0;
      bottom = bottom || texture->at(x, r.y + r.h - 1)[3] > 0;
    }
    EXPECT_TRUE(top && bottom) << name;
  }
}

TEST_F(Sheet, BallFramesAreGreySoThatTheTintGivesTheirColour) {
  // The recolour keeps only the texel's lightness: a coloured texel would shift every tint.
  for (const std::string name : {"roll_00.png", "roll_07.png", "roll_19.png", "shadow.png"}) {
    const FrameRect& r = info->frames.at(name);
    int opaque = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        const std::uint8_t* p = texture->at(x, y);
        // Fully clear texels show no colour, so whatever their channels hold does not matter.
        if (p[3] == 0) continue;
        ++opaque;
        // The spread between the largest and smallest channel may be 2: (120, 121, 122) passes,
        // (120, 121, 123) does not. ASSERT stops at the first coloured texel instead of reporting
        // thousands.
        ASSERT_LE(std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}), 2) << name << " at " << x << "," << y;
      }
    // More than half of the frame must be visible; otherwise an almost empty frame would pass the
    // grey check with hardly a texel tested.
    EXPECT_GT(opaque, r.w * r.h / 2) << name;
  }
}

TEST_F(Sheet, BallFramesDifferSoTheBallVisiblyTurns) {
  auto texels = [&](const std::string& name) {
    const FrameRect& r = info->frames.at(name);
    std::vector<int> v;
    // Red alone is compared, since in a grey texel it equals the lightness.
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) v.push_back(texture->at(x, y)[0]);
    return v;
  };
  std::vector<int> first = texels("roll_00.png");
  for (const std::string name : {"roll_01.png", "roll_05.png", "roll_10.png"}) {
    std::vector<int> other = texels(name);
    // The loop below pairs texels by index, which only makes sense for frames of the same size.
    ASSERT_EQ(first.size(), other.size()) << name;
    int changed = 0;
    for (size_t i = 0; i < first.size(); ++i) changed += std::abs(first[i] - other[i]) > 24;
    // At least about one texel in forty must change by more than 24 levels: of 1600 texels, more
    // than 40. Small differences such as noise do not count as turning.
    EXPECT_GT(changed, static_cast<int>(first.size()) / 40) << name;
  }
}

TEST(SheetArchive, AWrongKeyDoesNotOpen) {
  std::vector<std::uint8_t> archive = readBytes(runtimePath("Ui/game.pvr.ccz"));
  std::vector<std::uint8_t> png;
  // A single flipped bit changes the keystream. openArchive does not compare keys: a wrong one
  // shows up when the garbled stream fails to unpack to the stated length.
  const std::uint32_t wrong[4] = {kKey[0] ^ 1u, kKey[1], kKey[2], kKey[3]};
  EXPECT_FALSE(openArchive(archive, wrong, png));
  const std::uint32_t zero[4] = {0, 0, 0, 0};
  EXPECT_FALSE(openArchive(archive, zero, png));
  // The same bytes open with the right key, which proves that the refusals above came from the key
  // and not from a missing or damaged file.
  ASSERT_TRUE(openArchive(archive, kKey, png));
  EXPECT_EQ(0, std::memcmp(png.data(), "\x89PNG", 4));
}

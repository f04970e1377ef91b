// Every file a level in play loads by name is in the runtime tree, at the size the game expects.
#include <gtest/gtest.h>

#include "assets/RuntimeTree.h"

using namespace assets_test;

TEST(RuntimeFiles, EveryFileOfPlayIsPresent) {
  const char* names[] = {
      "Ui/game.plist", "Ui/game.pvr.ccz", "Ui/GameScene_1.csb", "Ui/UIEmitter_1.csb", "Ui/Combox.csb",
      "FrameAnimation/roll/roll.csb", "FrameAnimation/specialeffect/specialeffect.ExportJson",
      "FrameAnimation/baozha/baozha.ExportJson", "FrameAnimation/shandian2/shandian2.ExportJson",
      "FrameAnimation/Newflash/Newflash.csb", "FrameAnimation/huoyan/huoyan.csb",
      "FrameAnimation/baozangh/baozangh.csb", "particles/fire.plist", "particles/xuehua.plist",
      "particles/paopao.plist", "particles/fengye_1.plist", "temp/add10.png", "temp/scorenum.png",
      "temp/jietu.png", "temp/huoyanguang1.png", "temp/huoyanguang2.png", "temp/baozan2x.png",
      "temp/baozan3x.png", "temp/YUNWU.png", "Ui/UIPause_1.csb", "Ui/Resurrection.csb", "Ui/UIGameover_1.csb",
      "Ui/UIGamewin_1.csb", "temp/win_back.png", "temp/pause_back.png", "temp/winscorebox.png",
      "temp/exp_number.png", "temp/loading.jpg", "temp/loadingPro.png", "temp/loadingProBg.png",
      "temp/loading_jindutiao3.png"};
  for (const char* n : names) EXPECT_TRUE(std::filesystem::is_regular_file(runtimePath(n))) << n;
}

TEST(RuntimeFiles, BackgroundsCoverA4To3DesignFrame) {
  for (int i = 0; i <= 8; ++i) {
    std::string name = i ? "temp/pass" + std::to_string(i) + "_bk.jpg" : "temp/loading.jpg";
    Pixels p;
    ASSERT_TRUE(decodePicture(readBytes(runtimePath(name)), p)) << name;
    EXPECT_EQ(p.w, 1280) << name;
    EXPECT_EQ(p.h, 960) << name;
  }
}

TEST(RuntimeFiles, ScoreDigitsAreTenCellsOf22By32) {
  Pixels p;
  ASSERT_TRUE(decodePicture(readBytes(runtimePath("temp/scorenum.png")), p));
  ASSERT_EQ(p.w, 220);
  ASSERT_EQ(p.h, 32);
  // Each cell draws its digit inside itself: no cell is empty and no ink touches a cell border.
  for (int cell = 0; cell < 10; ++cell) {
    int ink = 0, border = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = cell * 22; x < cell * 22 + 22; ++x) {
        bool opaque = p.at(x, y)[3] > 32;
        ink += opaque;
        border += opaque && (x == cell * 22 || x == cell * 22 + 21);
      }
    EXPECT_GT(ink, 40) << "digit " << cell;
    EXPECT_EQ(border, 0) << "digit " << cell;
  }
}

TEST(RuntimeFiles, DigitMapsHaveOneCellPerCharacter) {
  // A character map is one row of equal cells from its first character: the exp digits hold "/"
  // and 0 to 9 in cells of 25 x 41.
  const struct {
    const char* file;
    int cells, w, h;
  } cases[] = {{"temp/scorenum.png", 10, 22, 32}, {"temp/exp_number.png", 11, 25, 41}};
  for (const auto& c : cases) {
    Pixels p;
    ASSERT_TRUE(decodePicture(readBytes(runtimePath(c.file)), p)) << c.file;
    EXPECT_EQ(p.w, c.cells * c.w) << c.file;
    EXPECT_EQ(p.h, c.h) << c.file;
  }
}

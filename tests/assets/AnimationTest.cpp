// The frame animations of play: each file defines the animation and movements the game plays,
// and every frame it shows is a sprite frame of the sheet or a picture file.
#include <gtest/gtest.h>

#include <set>

#include "assets/RuntimeTree.h"

using namespace assets_test;

namespace {

// One row of the table below: a file, the animation to find in it by name, and the movements it
// must have. Further movements in the file are not looked at.
struct AnimCase {
  const char* file;
  const char* animation;
  std::vector<std::string> movements;
};

// Returns the first match, or null when there is none. An item without a name reads as the empty
// string. The pointer leads into the list itself, so the document must outlive it.
const nlohmann::json* findByName(const nlohmann::json& list, const std::string& name) {
  for (const auto& item : list)
    if (item.value("name", "") == name) return &item;
  return nullptr;
}

// Gives one entry per frame: a body without a "frame" adds an empty string, so positions in the
// result stay equal to frame numbers. A frame without a "body" throws and fails the test.
std::vector<std::string> bodyFrames(const nlohmann::json& movement) {
  std::vector<std::string> out;
  for (const auto& f : movement.at("frames")) out.push_back(f.at("body").value("frame", ""));
  return out;
}

}  // namespace

TEST(Animations, EachFileDefinesItsMovementsWithExistingFrames) {
  const std::vector<AnimCase> cases = {
      {"FrameAnimation/roll/roll.csb", "roll", {"rollFront", "rollBack"}},
      {"FrameAnimation/specialeffect/specialeffect.ExportJson", "specialeffect", {"Animation1"}},
      {"FrameAnimation/baozha/baozha.ExportJson", "baozha", {"baozha"}},
      {"FrameAnimation/shandian2/shandian2.ExportJson", "shandian2", {"shandian2"}},
      {"FrameAnimation/Newflash/Newflash.csb", "Newflash", {"Animation1"}},
      {"FrameAnimation/huoyan/huoyan.csb", "huoyan", {"Animation1"}},
      {"FrameAnimation/baozangh/baozangh.csb", "baozangh", {"Animation1"}},
      {"FrameAnimation/jinbidiaoluo/jinbidiaoluo.csb", "jinbidiaoluo", {"Animation1"}},
      {"FrameAnimation/change_win_effect.csb", "change_win_effect", {"Animation1"}},
  };
  SheetInfo sheet = readSheet("Ui/game.plist");
  for (const AnimCase& c : cases) {
    SCOPED_TRACE(c.file);
    nlohmann::json doc = readJson(c.file);
    EXPECT_EQ(doc.at("format"), "orbela-anim");
    EXPECT_EQ(doc.at("version"), 1);
    const nlohmann::json* anim = findByName(doc.at("animations"), c.animation);
    // An assertion ends the whole test here, so the files after a broken one go unchecked in that
    // run.
    ASSERT_NE(anim, nullptr);
    std::set<std::string> parts;
    // Collects the declared part names, because a frame refers to its parts by name and each such
    // name must be among them.
    for (const auto& p : anim->at("parts")) parts.insert(p.at("name").get<std::string>());
    for (const std::string& m : c.movements) {
      const nlohmann::json* mv = findByName(anim->at("movements"), m);
      ASSERT_NE(mv, nullptr) << m;
      // A missing frameDuration reads as 1.0 and passes; only a stated zero or negative one fails.
      EXPECT_GT(mv->value("frameDuration", 1.0), 0.0) << m;
      ASSERT_FALSE(mv->at("frames").empty()) << m;
      for (const auto& frame : mv->at("frames"))
        for (const auto& [part, display] : frame.items()) {
          EXPECT_TRUE(parts.count(part)) << m << ": part " << part;
          // A display names either a sheet frame or a picture file. With neither, at("file")
          // throws and the test fails.
          if (display.contains("frame")) {
            EXPECT_TRUE(sheet.frames.count(display["frame"].get<std::string>())) << m << ": " << display["frame"];
          } else {
            EXPECT_TRUE(std::filesystem::exists(runtimePath(display.at("file").get<std::string>()))) << m;
          }
        }
    }
  }
}

TEST(Animations, RollBackMirrorsRollFront) {
  // Switching direction jumps to frame b - a - 1 of the other movement: that frame must show the
  // same picture, so rollBack is rollFront backwards, frame for frame.
  nlohmann::json doc = readJson("FrameAnimation/roll/roll.csb");
  const nlohmann::json* roll = findByName(doc.at("animations"), "roll");
  ASSERT_NE(roll, nullptr);
  std::vector<std::string> front = bodyFrames(*findByName(roll->at("movements"), "rollFront"));
  std::vector<std::string> back = bodyFrames(*findByName(roll->at("movements"), "rollBack"));
  // The loop below indexes both lists by the length of front, so a difference has to stop the test
  // here.
  ASSERT_EQ(front.size(), back.size());
  ASSERT_GE(front.size(), 8u);
  // With 20 frames, front 0 is held against back 19, and front 19 against back 0.
  for (size_t a = 0; a < front.size(); ++a) EXPECT_EQ(front[a], back[front.size() - a - 1]) << a;
  // The set drops duplicates, so equal sizes mean all pictures differ. Without this, a roll that
  // showed one picture throughout would pass the mirror check.
  EXPECT_EQ(std::set<std::string>(front.begin(), front.end()).size(), front.size()) << "a frame repeats";
  // The default is false, so each movement must state that it loops.
  for (const char* m : {"rollFront", "rollBack"}) EXPECT_TRUE(findByName(roll->at("movements"), m)->value("loop", false));
}

TEST(Animations, OneShotEffectsDoNotLoop) {
  // The game removes these when their movement completes; a looping one would never complete.
  const std::pair<const char*, const char*> cases[] = {
      {"FrameAnimation/baozha/baozha.ExportJson", "baozha"},
      {"FrameAnimation/shandian2/shandian2.ExportJson", "shandian2"},
      {"FrameAnimation/Newflash/Newflash.csb", "Animation1"},
      {"FrameAnimation/jinbidiaoluo/jinbidiaoluo.csb", "Animation1"}};
  for (const auto& [file, movement] : cases) {
    nlohmann::json doc = readJson(file);
    // Takes the first animation in the file without checking its name; the first test looks
    // animations up by name.
    const nlohmann::json* mv = findByName(doc.at("animations").at(0).at("movements"), movement);
    ASSERT_NE(mv, nullptr) << file;
    // The default is true here, so a file that leaves the flag out fails: a one-shot effect must
    // say so itself.
    EXPECT_FALSE(mv->value("loop", true)) << file;
  }
}

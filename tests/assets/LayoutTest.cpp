// The layouts of a level: every node the game finds by name is there, of the kind it uses, and
// every picture they show exists.
#include <gtest/gtest.h>

#include "assets/RuntimeTree.h"

using namespace assets_test;

namespace {

// Depth-first search by name, as the game's lookups do.
const nlohmann::json* findNode(const nlohmann::json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (node.contains("children"))
    for (const auto& c : node["children"])
      if (const nlohmann::json* hit = findNode(c, name)) return hit;
  return nullptr;
}

// "a/b/c": a a child of the root, b a child of a, c of b: the lookups the game makes.
const nlohmann::json* findPath(const nlohmann::json& root, const std::string& path) {
  const nlohmann::json* node = &root;
  size_t start = 0;
  while (node) {
    size_t slash = path.find('/', start);
    std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const nlohmann::json* next = nullptr;
    if (node->contains("children"))
      for (const auto& c : (*node)["children"])
        if (c.value("name", "") == name) next = &c;
    node = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return node;
}

void collectPictures(const nlohmann::json& node, std::vector<nlohmann::json>& out) {
  for (const char* key : {"image", "normal", "pressed", "disabled", "bar", "progress", "ball"})
    if (node.contains(key)) out.push_back(node[key]);
  if (node.value("type", "") == "TextAtlas") out.push_back({{"file", node.at("charMap")}});
  if (node.contains("children"))
    for (const auto& c : node["children"]) collectPictures(c, out);
}

struct NodeCase {
  const char* path;
  const char* type;
};

}  // namespace

TEST(Layouts, NodesTheGameLooksUpExistWithTheirKinds) {
  const std::vector<std::pair<const char*, std::vector<NodeCase>>> cases = {
      {"Ui/GameScene_1.csb",
       {{"back", "ImageView"}, {"back/panel2", "Panel"}, {"back/panel2/score", "TextAtlas"},
        {"back/panel2/Image_8/pro", "LoadingBar"}, {"back/panel2/Image_9/level", "TextAtlas"},
        {"back/panel2/pause", "Button"}}},
      {"Ui/UIEmitter_1.csb",
       {{"click", ""}, {"back", ""}, {"touch", ""}, {"cur", ""}, {"next", ""}}},
      {"Ui/Combox.csb", {{"back", ""}, {"back/num", "TextAtlas"}}},
      {"Ui/UIPause_1.csb",
       {{"back", ""}, {"back/restart", "Button"}, {"back/appwall", "Button"}, {"back/continue", "Button"}}},
      {"Ui/Resurrection.csb",
       {{"bg", ""}, {"bg/title", "Text"}, {"bg/close", "Button"}, {"bg/coinbtn", "Button"},
        {"bg/videobtn", "Button"}}},
      {"Ui/UIGameover_1.csb",
       {{"back", ""}, {"back/Image_11", "ImageView"}, {"back/Image_6", "ImageView"}, {"back/pro", ""},
        {"back/love", ""}, {"back/guli", ""}, {"back/restart", "Button"}, {"back/appwall", "Button"},
        {"back/video", "Button"}}},
      {"Ui/UIGamewin_1.csb",
       {{"back", ""}, {"back/Image_13", "ImageView"}, {"back/score_text", "Text"}, {"back/b_score_text", "Text"},
        {"back/score", "Text"}, {"back/bestscore", "Text"}, {"back/exp", "Text"}, {"back/bar", "LoadingBar"},
        {"back/gold_image", ""}, {"back/exp_image", ""}, {"back/restart", "Button"}, {"back/appwall", "Button"},
        {"back/nextgame", "Button"}}},
  };
  for (const auto& [file, nodes] : cases) {
    SCOPED_TRACE(file);
    nlohmann::json doc = readJson(file);
    EXPECT_EQ(doc.at("format"), "orbela-layout");
    EXPECT_EQ(doc.at("version"), 1);
    for (const NodeCase& n : nodes) {
      const nlohmann::json* node = findPath(doc.at("root"), n.path);
      ASSERT_NE(node, nullptr) << n.path;
      if (*n.type) {
        EXPECT_EQ(node->value("type", ""), n.type) << n.path;
      }
    }
  }
}

TEST(Layouts, ShooterTapAreaTakesTouchesAndItsSlotsSitOnTheAimAxis) {
  nlohmann::json root = readJson("Ui/UIEmitter_1.csb").at("root");
  EXPECT_TRUE(findNode(root, "touch")->value("touchEnabled", false));
  // Shots leave along the shooter's +y: the pivot, the current and the next slot line up on it,
  // the current ball in front of the next.
  auto pos = [&](const char* name) { return findNode(root, name)->value("position", std::vector<double>{0, 0}); };
  EXPECT_EQ(pos("click")[0], 0);
  EXPECT_EQ(pos("cur")[0], 0);
  EXPECT_EQ(pos("next")[0], 0);
  EXPECT_GT(pos("cur")[1], pos("next")[1]);
}

TEST(Layouts, TheFailScreenHidesItsEncouragementAtFirst) {
  // "guli" fades in only after a life is won back; a visible one would show before its moment.
  nlohmann::json root = readJson("Ui/UIGameover_1.csb").at("root");
  EXPECT_FALSE(findPath(root, "back/guli")->value("visible", true));
}

TEST(Layouts, EveryPictureTheyShowExists) {
  SheetInfo sheet = readSheet("Ui/game.plist");
  for (const char* file : {"Ui/GameScene_1.csb", "Ui/UIEmitter_1.csb", "Ui/Combox.csb", "Ui/UIPause_1.csb",
                           "Ui/Resurrection.csb", "Ui/UIGameover_1.csb", "Ui/UIGamewin_1.csb"}) {
    std::vector<nlohmann::json> pictures;
    collectPictures(readJson(file).at("root"), pictures);
    EXPECT_FALSE(pictures.empty()) << file;
    for (const auto& p : pictures) {
      if (p.contains("frame")) {
        EXPECT_TRUE(sheet.frames.count(p["frame"].get<std::string>())) << file << ": " << p;
      } else {
        EXPECT_TRUE(std::filesystem::is_regular_file(runtimePath(p.at("file").get<std::string>()))) << file << ": " << p;
      }
    }
  }
}

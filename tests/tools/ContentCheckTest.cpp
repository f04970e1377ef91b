// The content checks of the asset build: a broken source stops the build with a line that names
// the file and the fault; a sound source. Result on a small runtime tree made here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "common/Image.h"

namespace fs = std::filesystem;

namespace {

// What a command left behind: status is the raw value from pclose, not the exit code, so on Linux
// an exit code of 1 shows as 256. Zero means success, and -1 that the command could not be started
// or waited for.
struct Result {
  int status;
  std::string output;
};

// Runs a shell command and gathers its normal and error output in one string, so a fault is found
// whichever stream it was written to.
Result run(const std::string& command) {
  Result r{-1, ""};
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  // A line longer than 511 characters arrives in pieces, which the loop joins again. Reading to
  // the end before pclose keeps the command from blocking on a full pipe.
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.output += buf;
  r.status = pclose(p);
  return r;
}

// Gives each test a small runtime tree under dir/root and runs the real Python build script on a
// source written beside it.
class ContentCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at once apart; the removal clears what an earlier
    // process with the same id may have left.
    dir = fs::temp_directory_path() / ("orbela_content_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "root/Ui");
    fs::create_directories(dir / "root/temp");
    // The sheet lists a single frame, a.png, so any other frame name in a test source counts as
    // missing.
    std::ofstream(dir / "root/Ui/game.plist")
        << "<plist version=\"1.0\"><dict><key>texture</key><string>Ui/game.pvr.ccz</string>"
           "<key>frames</key><dict><key>a.png</key><dict></dict></dict></dict></plist>";
    // At 10 x 8 a cell, this 30 x 8 image holds three characters: 0, 1 and 2 when the map starts
    // at "0".
    tools::Image digits;
    digits.w = 30;
    digits.h = 8;
    digits.px.assign(30 * 8 * 4, 255);
    std::string error;
    ASSERT_TRUE(tools::savePng((dir / "root/temp/digits.png").string(), digits, error)) << error;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Writes the source as src plus ext, runs the script for that kind and returns its result. It
  // also sets out, which the tests look at afterwards, so check must come before any use of out.
  Result check(const std::string& kind, const std::string& source, const std::string& ext = ".csb") {
    fs::path src = dir / ("src" + ext);
    // The unnamed stream closes at the end of this statement, so the whole source is on disk
    // before the script starts.
    std::ofstream(src) << source;
    out = dir / "out/file";
    return run(std::string(ORBELA_PYTHON) + " " + ORBELA_SOURCE_DIR + "/tools/content/build_content.py " + kind +
               " " + src.string() + " " + out.string() + " " + (dir / "root").string());
  }

  fs::path dir, out;
};

// Wraps one node as the root of an otherwise valid layout, so that a fault can only come from the
// node.
std::string layout(const std::string& node) {
  return R"({"format": "orbela-layout", "version": 1, "root": )" + node + "}";
}

}  // namespace

TEST_F(ContentCheck, AGoodLayoutIsWritten) {
  // The text "120" needs just the three cells the digits image has.
  Result r = check("layout", layout(R"({"type": "Node", "children": [
      {"type": "ImageView", "name": "i", "image": {"frame": "a.png"}},
      {"type": "Sprite", "image": {"file": "temp/digits.png"}},
      {"type": "TextAtlas", "name": "n", "text": "120", "charMap": "temp/digits.png", "itemWidth": 10,
       "itemHeight": 8, "startChar": "0"}]})"));
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(out));
}

TEST_F(ContentCheck, BrokenLayoutsNameTheFileAndTheFault) {
  // Each source is paired with a part of the message it must cause. A width of 22 does not divide
  // the 30-pixel map, and "7" would be the eighth cell of a map with three. In root/?/x.image the
  // question mark stands for the node without a name.
  const std::pair<std::string, std::string> cases[] = {
      {"{ not json", "not valid JSON"},
      {R"({"format": "other", "version": 1, "root": {"type": "Node"}})", "not an orbela-layout"},
      {layout(R"({"type": "Widget"})"), "unknown node type"},
      {layout(R"({"type": "ImageView", "name": "i", "image": {"frame": "zz.png"}})"),
       "sprite frame \"zz.png\" is not in Ui/game.plist"},
      {layout(R"({"type": "Button", "normal": {"file": "temp/none.png"}})"), "\"temp/none.png\" is not in the runtime tree"},
      {layout(R"({"type": "Node", "children": [{"type": "ImageView", "name": "x", "image": "a.png"}]})"),
       "root/?/x.image"},
      {layout(R"({"type": "Node", "opacity": 300})"), "opacity must be 0-255"},
      {layout(R"({"type": "Node", "position": [1]})"), "\"position\" must be a list of 2 numbers"},
      {layout(R"({"type": "Node", "image": {"frame": "a.png"}})"), "keys not known to a Node: image"},
      {layout(R"({"type": "TextAtlas", "charMap": "temp/digits.png", "itemWidth": 22, "itemHeight": 8,
                  "startChar": "0"})"), "not a row of 22x8 cells"},
      {layout(R"({"type": "TextAtlas", "text": "7", "charMap": "temp/digits.png", "itemWidth": 10,
                  "itemHeight": 8, "startChar": "0"})"), "outside the map"},
  };
  for (const auto& [source, fault] : cases) {
    Result r = check("layout", source);
    EXPECT_NE(r.status, 0) << source;
    EXPECT_NE(r.output.find((dir / "src.csb").string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(fault), std::string::npos) << "want: " << fault << "\ngot: " << r.output;
    // A refused source must leave no output file behind.
    EXPECT_FALSE(fs::exists(out)) << source;
  }
}

TEST_F(ContentCheck, AnimationsExpandPatternsAndRefuseMissingFrames) {
  // The text stops right after "frames":, so each case supplies the frames and then closes the
  // movement, the animation and the whole document.
  const std::string head = R"({"format": "orbela-anim", "version": 1, "animations": [{"name": "t",
      "parts": [{"name": "body"}], "movements": [{"name": "m", "frames": )";
  // Character 97 is "a", so the pattern with a count of 1 expands to a.png, the one frame in the
  // sheet.
  Result good = check("anim", head + R"({"part": "body", "pattern": "%c.png", "from": 97, "count": 1}}]}]})", ".json");
  ASSERT_EQ(good.status, 0) << good.output;
  std::ifstream in(out);
  // The extra parentheses keep this from being read as the declaration of a function.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"frame\": \"a.png\""), std::string::npos) << text;

  const std::pair<std::string, std::string> cases[] = {
      {head + R"([{"body": {"frame": "b.png"}}]}]}]})", "sprite frame \"b.png\""},
      {head + R"([{"arm": {"frame": "a.png"}}]}]}]})", "no part named arm"},
      {head + R"([]}]}]})", "a movement needs frames"},
  };
  for (const auto& [source, fault] : cases) {
    Result r = check("anim", source, ".json");
    // The output is not checked for absence here, because the good run above wrote to the same
    // path.
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find(fault), std::string::npos) << "want: " << fault << "\ngot: " << r.output;
  }
}

TEST_F(ContentCheck, SoundRecipesWithFaultsStopTheBuild) {
  // In the second recipe the voices last two beats and one. The unknown wave is reported as a sox
  // failure, so that case gets as far as running sox.
  const std::pair<std::string, std::string> cases[] = {
      {"layer synth 0.1 sine 440\nwobble 3\n", "line 2: unknown directive 'wobble'"},
      {"tempo 120\nvoice pluck 1 C4:1 D4:1\nvoice bass 1 C2:1\n", "voices differ in length"},
      {"voice pluck 1 C4:1\n", "tempo must come before the first voice"},
      {"layer synth 0.1 nosuchwave 440\n", "sox failed"},
      {"# only a comment\n", "no layer and no voice"},
  };
  for (const auto& [source, fault] : cases) {
    fs::path src = dir / "bad.sfx";
    std::ofstream(src) << source;
    // Sounds have their own script, which takes the sox and lame programs and a work folder, so
    // check is not used here.
    Result r = run(std::string(ORBELA_PYTHON) + " " + ORBELA_SOURCE_DIR + "/tools/sound/build_sound.py --sox " +
                ORBELA_SOX + " --lame " + ORBELA_LAME + " " + src.string() + " " + (dir / "bad.mp3").string() +
                " " + (dir / "work").string());
    EXPECT_NE(r.status, 0) << source;
    EXPECT_NE(r.output.find(src.string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(fault), std::string::npos) << "want: " << fault << "\ngot: " << r.output;
    EXPECT_FALSE(fs::exists(dir / "bad.mp3"));
  }
}

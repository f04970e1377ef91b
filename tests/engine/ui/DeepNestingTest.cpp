// Damaged game files nested far deeper than any real one: each reader refuses them with one line
// naming the file, instead of going down them on the stack.
#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>
#include <string>

#include "engine/anim/AnimationDataManager.h"
#include "engine/base/Nesting.h"
#include "engine/particles/ParticleCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/LayoutCache.h"
#include "engine/ui/LayoutReader.h"
#include "support/TempDir.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using eng::jsonNesting;
using eng::kMaxNesting;
using eng::xmlNesting;

std::string repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * std::size_t(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A layout whose root holds a child that holds a child... `depth` nodes down.
std::string nestedLayout(int depth) {
    return R"({"format": "orbela-layout", "version": 1, "root": )" +
           repeat(R"({"type": "Node", "children": [)", depth) + R"({"type": "Node"})" + repeat("]}", depth) + "}";
}

// A property list with `depth` arrays one inside the other under its top dictionary.
std::string nestedPlist(const std::string& key, int depth) {
    return "<plist><dict><key>" + key + "</key>" + repeat("<array>", depth) + repeat("</array>", depth) +
           "</dict></plist>";
}

TEST(Nesting, IsMeasuredOverTheTextAndTheTree) {
    struct Case {
        const char* text;
        std::size_t depth;
    };
    const Case json[] = {
        {"", 0},
        {"7", 0},
        {"[]", 1},
        {"[[], [[]]]", 3},
        {R"({"a": [{}]})", 3},
        {R"(["[[[{{{"])", 1},     // brackets inside a string are text
        {R"(["\"[[[", []])", 2},  // so are they after an escaped quote
        {R"(["\\", []])", 2},     // an escaped backslash ends before the quote
        {"]]]][", 1},             // closings with nothing open do not go below zero
    };
    for (const Case& c : json) EXPECT_EQ(jsonNesting(c.text), c.depth) << c.text;
    // A megabyte of openings stops being counted just past the limit.
    EXPECT_EQ(jsonNesting(std::string(1 << 20, '[')), kMaxNesting + 1);
    EXPECT_EQ(jsonNesting(repeat("[", 64) + repeat("]", 64)), 64u);

    const Case xml[] = {
        {"<a/>", 1},
        {"<a><b/><c><d/></c><e/></a>", 3},
        {"<a>text</a>", 2},  // the text is a node of its own
        {"<a><b><c/></b></a><z/>", 3},
    };
    for (const Case& c : xml) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.text)) << c.text;
        EXPECT_EQ(xmlNesting(doc), c.depth) << c.text;
    }
    pugi::xml_document deep;
    ASSERT_TRUE(deep.load_string(nestedPlist("k", 100000).c_str()));
    EXPECT_EQ(xmlNesting(deep), kMaxNesting + 1);
    EXPECT_EQ(xmlNesting(pugi::xml_document()), 0u);
}

class DeepNesting : public eng::test::UiTest {};

TEST_F(DeepNesting, EveryReaderRefusesItWithALine) {
    test::TempDir dir;
    eng::FileUtils* files = director().getFileUtils();
    dir.write("ui/deep.csb", nestedLayout(20000));
    dir.write("particles/deep.plist", nestedPlist("maxParticles", 30000));
    dir.write("ui/deep-arrays.csb", R"({"format": "orbela-layout", "version": 1, "root": {"type": "Node", "position": )" +
                                        repeat("[", 60000) + repeat("]", 60000) + "}}");
    files->setAssetRoot(dir.path());
    eng::ui::LayoutCache* layouts = director().getLayoutCache();

    struct Case {
        const char* what;
        std::function<bool()> read;  // true when the reader took the file
        const char* names;           // the file its line names
    };
    const Case cases[] = {
        {"layout text 20,000 deep",
         [] { return eng::ui::LayoutReader::createNodeFromText(nestedLayout(20000), "deep.csb") != nullptr; },
         "deep.csb"},
        {"layout text of arrays 60,000 deep",
         [] {
             return eng::ui::LayoutReader::createNodeFromText(
                        R"({"format": "orbela-layout", "version": 1, "root": {"type": "Node", "position": )" +
                            repeat("[", 60000) + repeat("]", 60000) + "}}",
                        "deep-arrays.csb") != nullptr;
         },
         "deep-arrays.csb"},
        {"layout file built", [] { return eng::ui::LayoutReader::createNode("ui/deep.csb") != nullptr; }, "ui/deep.csb"},
        {"layout file's pictures", [&] { return !layouts->picturesOf("ui/deep-arrays.csb").empty() ||
                                                layouts->preload("ui/deep-arrays.csb"); },
         "ui/deep-arrays.csb"},
        {"particles", [this] { return director().getParticleCache()->get("particles/deep.plist") != nullptr; },
         "particles/deep.plist"},
        {"sheet",
         [this] {
             return director().getSpriteFrameCache()->addSpriteFramesWithData(nestedPlist("frames", 30000), "deep-sheet.plist",
                                                                            "ui/bar.png");
         },
         "deep-sheet.plist"},
        {"animation",
         [this] {
             return director().getAnimationDataManager()->addAnimationText(
                 R"({"format": "orbela-anim", "animations": )" + repeat("[", 60000) + repeat("]", 60000) + "}",
                 "deep-anim.csb");
         },
         "deep-anim.csb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logLines.clear();
        EXPECT_FALSE(c.read());
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("nested deeper than 64 levels"), std::string::npos) << logLines[0];
        EXPECT_NE(logLines[0].find(c.names), std::string::npos) << logLines[0];
    }
    // Every walk of a refused layout finds nothing and says nothing more.
    logLines.clear();
    EXPECT_TRUE(layouts->picturesOf("ui/deep.csb").empty());
    EXPECT_TRUE(layouts->textSizesOf("ui/deep.csb").empty());
    EXPECT_EQ(layouts->pictureOf("ui/deep.csb", "x"), "");
    EXPECT_EQ(eng::ui::LayoutReader::createNode("ui/deep.csb"), nullptr);
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

// A layout at the limit is still a layout: the deepest real one nests 14 levels.
TEST_F(DeepNesting, ALayoutWithinTheLimitBuilds) {
    // Each node with children is an object and its list, two levels; the file and the last node one each.
    const int nodes = int(kMaxNesting - 2) / 2;
    const std::string text = nestedLayout(nodes);
    ASSERT_EQ(jsonNesting(text), kMaxNesting);
    eng::Node* root = eng::ui::LayoutReader::createNodeFromText(text, "within.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    int depth = 0;
    for (eng::Node* n = root; !n->getChildren().empty(); n = n->getChildren().front()) ++depth;
    EXPECT_EQ(depth, nodes);
    EXPECT_EQ(eng::ui::LayoutReader::createNodeFromText(nestedLayout(nodes + 1), "over.csb"), nullptr);
}

// A damaged file that every ball asks for again says so once, not once a ball.
TEST_F(DeepNesting, ADamagedFileAskedForAgainIsLoggedOnce) {
    test::TempDir dir;
    dir.write("FrameAnimation/roll/roll.csb", R"({"format": "orbela-anim", "animations": [{"name": )");
    dir.write("ui/broken.csb", R"({"format": "orbela-layout", "version": 1, "root": {"type": "Gizmo"}})");
    director().getFileUtils()->setAssetRoot(dir.path());
    eng::AnimationDataManager* animations = director().getAnimationDataManager();
    for (int ball = 0; ball < 119; ++ball) {
        EXPECT_FALSE(animations->addAnimationFile("FrameAnimation/roll/roll.csb"));
        EXPECT_EQ(eng::ui::LayoutReader::createNode("ui/broken.csb"), nullptr);
    }
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[0].find("FrameAnimation/roll/roll.csb"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[1].find("Gizmo"), std::string::npos) << logLines[1];
    // Another file with the same fault has a line of its own.
    dir.write("ui/broken2.csb", R"({"format": "orbela-layout", "version": 1, "root": {"type": "Gizmo"}})");
    EXPECT_EQ(eng::ui::LayoutReader::createNode("ui/broken2.csb"), nullptr);
    EXPECT_EQ(logLines.size(), 3u);
}

}  // namespace

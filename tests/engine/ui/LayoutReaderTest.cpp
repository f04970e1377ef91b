/*
 * Builds node trees from layout text through LayoutReader and checks the result by looking nodes
 * up by name. Several tests load the same ui/sample.csb, so a change to that fixture can break
 * more than one of them. The failure tests rest on logLines, which must hold exactly one line per
 * refused layout or missing picture. Others follow the same file through picture swaps, the layout
 * cache's picture lookup and Widget::clone, whose copy is finally put in the scene and tapped.
 */
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/LayoutCache.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using eng::Size;
using eng::Vec2;
using namespace eng::ui;

// Adds nothing to UiTest; it gives the suite its own name while the tests use the inherited scene,
// stepper and logLines.
class LayoutReaderTest : public eng::test::UiTest {};

TEST_F(LayoutReaderTest, LoadsTheFixtureAndFindsEveryWidgetByName) {
    eng::Node* root = LayoutReader::createNode("ui/sample.csb");
    ASSERT_NE(root, nullptr);
    // The streamed front() runs only when the check fails, so it is not called on an empty log.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    scene->addChild(root);

    // The cast gives null for a missing name and for a node of another class alike, so the
    // assertion after each lookup covers both and keeps the later calls off a null pointer.
    auto* back = dynamic_cast<Layout*>(Helper::seekWidgetByName(root, "back"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getContentSize(), Size(600, 400));
    EXPECT_EQ(back->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(back->isClippingEnabled());
    EXPECT_EQ(back->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(back->getBackGroundColorOpacity(), 180);

    auto* close = dynamic_cast<Button*>(Helper::seekWidgetByName(root, "btn_close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getTag(), 7);
    EXPECT_EQ(close->getContentSize(), Size(40, 20));  // the picture's size
    EXPECT_TRUE(close->isTouchEnabled());
    EXPECT_EQ(close->getTitleText(), "X");
    EXPECT_EQ(close->getNormalPicture().getName(), "ui/button.png");
    EXPECT_FALSE(close->getPressedPicture().empty());

    auto* title = dynamic_cast<Text*>(Helper::seekWidgetByName(root, "title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Settings");
    EXPECT_EQ(title->getFontSize(), 30);
    EXPECT_EQ(title->getStyle().outlineWidth, 2);
    EXPECT_TRUE(title->getStyle().shadow);
    EXPECT_FALSE(title->isTouchEnabled());
    // Sized by the set text.
    EXPECT_GT(title->getContentSize().width, 60);
    EXPECT_GT(title->getContentSize().height, 20);

    auto* score = dynamic_cast<TextAtlas*>(Helper::seekWidgetByName(root, "score"));
    ASSERT_NE(score, nullptr);
    // The text is "2048", as the clone test reads back, so the width is four characters of 8 each:
    // 4 x 8 = 32.
    EXPECT_EQ(score->getContentSize(), Size(32, 12));

    auto* bar = dynamic_cast<LoadingBar*>(Helper::seekWidgetByName(root, "bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);

    auto* slider = dynamic_cast<Slider*>(Helper::seekWidgetByName(root, "backsound"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 30);
    EXPECT_EQ(slider->getContentSize(), Size(100, 10));

    auto* icon = dynamic_cast<ImageView*>(Helper::seekWidgetByName(root, "icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getContentSize(), Size(80, 40));  // its own size, not the picture's
    // Scale is kept apart from the content size: the icon stays 80 x 40 by getContentSize() while
    // the scales 2 and 0.5 would draw it 160 x 20 before rotation.
    EXPECT_EQ(icon->getScaleX(), 2);
    EXPECT_EQ(icon->getScaleY(), 0.5f);
    EXPECT_EQ(icon->getRotation(), 90);
    EXPECT_EQ(icon->getOpacity(), 128);
    EXPECT_EQ(icon->getColor(), eng::Color3B(255, 0, 0));
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(icon->getLocalZOrder(), 3);

    auto* list = dynamic_cast<ListView*>(Helper::seekWidgetByName(root, "list"));
    ASSERT_NE(list, nullptr);
    // This has to stop the test on a wrong count, because getItem(1) is used right after it.
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "row2");
    // The search from the root also goes into the list's items and returns the very same node, not
    // a copy.
    EXPECT_EQ(Helper::seekWidgetByName(root, "row2"), list->getItem(1));

    auto* help = dynamic_cast<PageView*>(Helper::seekWidgetByName(root, "help"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getPages().size(), 2u);
    EXPECT_EQ(help->getCurrentPageIndex(), 0);

    // The glow is a plain sprite, so it is reached through the node search; the widget search
    // below must pass over it.
    auto* glow = dynamic_cast<eng::Sprite*>(root->findDescendantByName("glow"));
    ASSERT_NE(glow, nullptr);
    // The glow shows ui/bar.png, and its size is that picture's 100 x 10.
    EXPECT_EQ(glow->getContentSize(), Size(100, 10));
    EXPECT_EQ(Helper::seekWidgetByName(root, "glow"), nullptr);  // a sprite is not a widget
    EXPECT_EQ(Helper::seekWidgetByName(root, "nothing"), nullptr);
}

TEST_F(LayoutReaderTest, BrokenLayoutsLogOneLineAndGiveNothing) {
    // The mention is text that the single logged line must contain: the file name when the text is
    // not JSON at all, otherwise the key, type or format name that tells where the fault lies.
    struct Case { const char* what; const char* text; const char* mention; };
    // Each entry after the first is valid JSON with one fault, so one line is enough to explain
    // it. The numbers are chosen to get past a plain "is it a number" check: 1e54 and 1e30 fit no
    // ordinary integer, 1.5 is not whole, and 300 is above the 255 of a colour channel.
    const Case cases[] = {
        {"not json", "{\"format\": ", "broken.csb"},
        {"other format", R"({"format": "other", "version": 1, "root": {"type": "Node"}})", "orbela-layout"},
        {"no root", R"({"format": "orbela-layout", "version": 1})", "root"},
        {"no version", R"({"format": "orbela-layout", "root": {"type": "Node"}})", "version"},
        {"version as text", R"({"format": "orbela-layout", "version": "1", "root": {"type": "Node"}})", "version"},
        {"huge version", R"({"format": "orbela-layout", "version": 1e54, "root": {"type": "Node"}})", "version"},
        {"fractional version", R"({"format": "orbela-layout", "version": 1.5, "root": {"type": "Node"}})", "version"},
        {"unknown type", R"({"format": "orbela-layout", "version": 1, "root": {"type": "Node", "children": [
             {"type": "Gizmo", "name": "g"}]}})", "Gizmo"},
        {"bad position", R"({"format": "orbela-layout", "version": 1, "root": {"type": "Node", "position": [1]}})", "position"},
        {"colour out of range", R"({"format": "orbela-layout", "version": 1, "root": {"type": "Node", "color": [300, 0, 0]}})", "color"},
        {"bad picture", R"({"format": "orbela-layout", "version": 1, "root": {"type": "ImageView", "image": "x.png"}})", "image"},
        {"bad direction", R"({"format": "orbela-layout", "version": 1, "root": {"type": "ListView", "direction": "up"}})", "direction"},
        {"huge tag", R"({"format": "orbela-layout", "version": 1, "root": {"type": "Node", "tag": 1e30}})", "tag"},
        {"huge font", R"({"format": "orbela-layout", "version": 1, "root": {"type": "Text", "fontSize": 100000}})", "fontSize"},
    };
    for (const auto& c : cases) {
        // The log grows across loads, so without this the second case would already count two
        // lines.
        logLines.clear();
        // The second argument is only a name for messages; the text itself comes from the table,
        // and the "not json" case looks for that name in the log.
        EXPECT_EQ(LayoutReader::createNodeFromText(c.text, "broken.csb"), nullptr) << c.what;
        // Must stop the test on failure, since the next line reads logLines[0].
        ASSERT_EQ(logLines.size(), 1u) << c.what;
        EXPECT_NE(logLines[0].find(c.mention), std::string::npos) << c.what << ": " << logLines[0];
    }
    logLines.clear();
    // A layout that is absent altogether follows the same rule as a broken one: null and a single
    // line.
    EXPECT_EQ(LayoutReader::createNode("ui/none.csb"), nullptr);
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(LayoutReaderTest, AMissingPictureLogsAndTheLayoutStillLoads) {
    // The picture entry here is well formed and merely names something that does not exist. That
    // differs from the "bad picture" case above, where a plain string stands in place of the
    // object and the whole layout is refused.
    eng::Node* root = LayoutReader::createNodeFromText(
        R"({"format": "orbela-layout", "version": 1, "root": {"type": "Node", "children": [
             {"type": "Button", "name": "b", "normal": {"frame": "nowhere.png"}, "size": [30, 30]}]}})",
        "missing.csb");
    ASSERT_NE(root, nullptr);
    auto* b = dynamic_cast<Button*>(Helper::seekWidgetByName(root, "b"));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->getNormalPicture().empty());
    // With no picture to measure, the button still takes the size written in the layout.
    EXPECT_EQ(b->getContentSize(), Size(30, 30));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("nowhere.png"), std::string::npos);
}

// A screen that shows its own picture in place of the one the file names (a level's backdrop in the
// level layout) never reads the file's picture; every other picture loads as named.
TEST_F(LayoutReaderTest, SwappedPicturesLoadInsteadOfTheFilesOwn) {
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    // Starts with an empty cache, so that finding no ui/button.png later proves this load did not
    // read it, whatever earlier tests loaded.
    textures->removeAllTextures();
    // Each pair maps the picture name written in the layout to the one to load instead.
    const LayoutReader::PictureSwaps swaps{{"ui/button.png", "ui/bar.png"}, {"ui/unused.png", "ui/digits.png"}};
    eng::Node* root = LayoutReader::createNode("ui/sample.csb", swaps);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    EXPECT_EQ(textures->getTextureForKey("ui/button.png"), nullptr) << "the file's own picture was read";
    auto* close = dynamic_cast<Button*>(Helper::seekWidgetByName(root, "btn_close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getNormalPicture().getName(), "ui/bar.png") << "swapped";
    EXPECT_EQ(close->getPressedPicture().getName(), "ui/button_down.png") << "not named in the swaps";
    auto* icon = dynamic_cast<ImageView*>(Helper::seekWidgetByName(root, "icon"));
    ASSERT_NE(icon, nullptr);
    // The icon names ui/button.png as well, so one pair changes every node checked here that uses
    // that picture, not just the button.
    EXPECT_EQ(icon->getPicture().getName(), "ui/bar.png");
    // Without swaps the same parsed file builds with its own pictures.
    eng::Node* plain = LayoutReader::createNode("ui/sample.csb");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<Button*>(Helper::seekWidgetByName(plain, "btn_close"))->getNormalPicture().getName(),
              "ui/button.png");
    // Shows that an ordinary load does put the picture in the cache, which gives the null check
    // after the swapped load its meaning.
    EXPECT_NE(textures->getTextureForKey("ui/button.png"), nullptr);

    // Swapped for nothing: the node stands without a picture and the file is never read.
    textures->removeAllTextures();
    // The cache was emptied again just above because the plain load had put ui/button.png into it,
    // which would make the check below fail.
    eng::Node* bare = LayoutReader::createNode("ui/sample.csb", {{"ui/button.png", ""}});
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    EXPECT_EQ(textures->getTextureForKey("ui/button.png"), nullptr) << "a picture swapped for nothing was read";
    auto* bareClose = dynamic_cast<Button*>(Helper::seekWidgetByName(bare, "btn_close"));
    ASSERT_NE(bareClose, nullptr);
    EXPECT_TRUE(bareClose->getNormalPicture().empty());
    EXPECT_EQ(bareClose->getPressedPicture().getName(), "ui/button_down.png");
}

TEST_F(LayoutReaderTest, TheCacheTellsThePictureANamedNodeShows) {
    // No node tree is created in this test: the cache is asked with a layout path and a node name
    // alone.
    LayoutCache* layouts = eng::Director::getInstance()->getLayoutCache();
    struct Case {
        const char* node;
        const char* picture;
    };
    // The first three have an image of their own, a sprite's included. The rest expect an empty
    // answer, which therefore does not tell a node without an image from a name that is not in the
    // layout.
    for (const Case& c : {Case{"icon", "ui/button.png"}, Case{"row2", "ui/button.png"}, Case{"glow", "ui/bar.png"},
                          Case{"btn_close", ""},  // a button's pictures are not its image
                          Case{"back", ""}, Case{"nobody", ""}})
        EXPECT_EQ(layouts->pictureOf("ui/sample.csb", c.node), c.picture) << c.node;
    // A layout that does not exist gives the same empty answer.
    EXPECT_EQ(layouts->pictureOf("ui/none.csb", "icon"), "");
}

TEST_F(LayoutReaderTest, CloneCopiesTheWholeSubtreeButNotTheCallBacks) {
    eng::Node* root = LayoutReader::createNode("ui/sample.csb");
    ASSERT_NE(root, nullptr);
    auto* back = dynamic_cast<Layout*>(Helper::seekWidgetByName(root, "back"));
    ASSERT_NE(back, nullptr);
    int clicks = 0;
    auto* close = dynamic_cast<Button*>(Helper::seekWidgetByName(back, "btn_close"));
    // Set before cloning, so that a handler carried over to the copy would show up in clicks when
    // the copy is tapped.
    close->addClickEventListener([&](eng::Ref*) { ++clicks; });

    Widget* copy = back->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, back);
    EXPECT_EQ(copy->getContentSize(), back->getContentSize());
    // Compared now because the copy is moved to (640, 360) further down.
    EXPECT_EQ(copy->getPosition(), back->getPosition());
    auto* copiedClose = dynamic_cast<Button*>(Helper::seekWidgetByName(copy, "btn_close"));
    ASSERT_NE(copiedClose, nullptr);
    EXPECT_NE(copiedClose, close);
    EXPECT_EQ(copiedClose->getTag(), 7);
    EXPECT_EQ(copiedClose->getTitleText(), "X");
    EXPECT_TRUE(copiedClose->isTouchEnabled());
    auto* list = dynamic_cast<ListView*>(Helper::seekWidgetByName(copy, "list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItems().size(), 2u);
    // The copied items must hang in the copy's own inner container; a parent in the original list
    // would tie the two trees together.
    EXPECT_EQ(list->getItem(0)->getParent(), list->getInnerContainer());
    auto* icon = Helper::seekWidgetByName(copy, "icon");
    EXPECT_EQ(icon->getContentSize(), Size(80, 40));
    EXPECT_FALSE(icon->isVisible());
    // Cloning has to take along children that are not widgets, and keep their class.
    ASSERT_NE(copy->findDescendantByName("glow"), nullptr);
    EXPECT_NE(dynamic_cast<eng::Sprite*>(copy->findDescendantByName("glow")), nullptr);
    auto* atlas = dynamic_cast<TextAtlas*>(Helper::seekWidgetByName(copy, "score"));
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getString(), "2048");

    // The copy works on its own: a tap on it clicks nothing of the original's.
    copy->setPosition(640, 360);
    // Hides the original so that it cannot take the tap meant for the copy.
    back->setVisible(false);
    scene->addChild(root);
    scene->addChild(copy);
    // Read only after the copy has been moved and added to the scene, since the world position
    // depends on both.
    eng::Vec2 at = copiedClose->getWorldPosition();
    int copyClicks = 0;
    copiedClose->addClickEventListener([&](eng::Ref*) { ++copyClicks; });
    stepper.tap(at);
    stepper.step(2);
    // One click on the new handler shows the tap arrived, so the zero below means the old handler
    // was not copied rather than that nothing was hit.
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(clicks, 0);
}

}  // namespace

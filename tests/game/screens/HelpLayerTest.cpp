// The help popup: two pages with their captions, the arrows shown by the page, closing.
#include "FrontFixture.h"

#include <algorithm>
#include <string>

#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "game/popup/BackKey.h"
#include "game/screens/CaptionWrap.h"
#include "game/screens/HelpLayer.h"

namespace fronttest {
namespace {

using HelpTest = FrontTest;

// A null layer comes back to the caller, which asserts on it; otherwise the scene holds the layer
// from here on.
HelpLayer* openHelp(eng::Scene* scene) {
    HelpLayer* layer = HelpLayer::create();
    if (layer) scene->addChild(layer);
    return layer;
}

// Which arrows show: (left, right).
std::pair<bool, bool> arrows(HelpLayer* layer) { return {layer->left()->isVisible(), layer->right()->isVisible()}; }

TEST_F(HelpTest, OpensOnThefirstPageWithOnlyTheRightArrow) {
    HelpLayer* layer = openHelp(running());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getName(), "HelpLayer");
    ASSERT_NE(layer->list(), nullptr);
    ASSERT_NE(layer->left(), nullptr);
    ASSERT_NE(layer->right(), nullptr);
    EXPECT_EQ(layer->list()->getPages().size(), 2u);
    EXPECT_EQ(layer->panel()->getLocalZOrder(), 1);
    EXPECT_FALSE(layer->list()->isScrollBarEnabled());
    stepper.step(15);
    EXPECT_EQ(layer->list()->getCurrentPageIndex(), 0);
    EXPECT_EQ(arrows(layer), std::make_pair(false, true));
    EXPECT_FALSE(layer->left()->isBright());
}

TEST_F(HelpTest, TheArrowsTurnToTheOtherPageAndSwapOver) {
    HelpLayer* layer = openHelp(running());
    ASSERT_NE(layer, nullptr);
    stepper.step(15);
    // Emptying the event log first makes the count of one below belong to this tap, whatever
    // opening the popup played.
    audio.clearEvents();
    tapWidget(layer->layoutRoot(), "right");
    EXPECT_EQ(audio.effectPlayCount("Sound/anjianshengyin.mp3"), 1);
    stepper.step(30);
    EXPECT_EQ(layer->list()->getCurrentPageIndex(), 1);
    EXPECT_EQ(arrows(layer), std::make_pair(true, false));
    EXPECT_FALSE(layer->right()->isBright());

    tapWidget(layer->layoutRoot(), "left");
    stepper.step(30);
    EXPECT_EQ(layer->list()->getCurrentPageIndex(), 0);
    EXPECT_EQ(arrows(layer), std::make_pair(false, true));
}

TEST_F(HelpTest, ASwipeTurnsThePageAndTheArrowsFollow) {
    HelpLayer* layer = openHelp(running());
    ASSERT_NE(layer, nullptr);
    stepper.step(15);
    // The offset is counted from the list's anchor point in world space. The finger then goes left
    // 30 points a frame for ten frames and lifts at 300, exactly where the last move left it, so
    // the release adds no jump of its own.
    const eng::Vec2 centre = worldOf(layer->list()) + eng::Vec2(450, 235);
    stepper.touchDown(0, centre);
    stepper.step(1);
    for (int i = 1; i <= 10; ++i) {
        stepper.touchMove(0, centre - eng::Vec2(30.0f * i, 0));
        stepper.step(1);
    }
    stepper.touchUp(0, centre - eng::Vec2(300, 0));
    stepper.step(40);
    EXPECT_EQ(layer->list()->getCurrentPageIndex(), 1);
    EXPECT_EQ(arrows(layer), std::make_pair(true, false));
}

TEST_F(HelpTest, EveryPageCarriesItsCaptionsAndEachFitsItsBandInEveryLanguage) {
    HelpLayer* layer = openHelp(running());
    ASSERT_NE(layer, nullptr);
    swCsvLanguage* texts = swCsvMgr::getInstance()->GetCsvLanguage();
    for (int page = 0; page < 2; ++page) {
        const auto& captions = HelpLayer::captionsOf(page);
        ASSERT_EQ(captions.size(), 6u) << page;
        std::vector<int> shown;
        // Captions may sit at any depth of a page, so the whole subtree is walked with an explicit
        // stack. The walk's order means nothing, hence the sort below. The wanted ids are compared
        // as the table lists them, so captionsOf has to keep its text ids ascending.
        std::vector<eng::Node*> stack{layer->list()->getPage(page)};
        while (!stack.empty()) {
            eng::Node* n = stack.back();
            stack.pop_back();
            if (n->getName() == "caption") shown.push_back(n->getTag());
            for (eng::Node* c : n->getChildren()) stack.push_back(c);
        }
        std::sort(shown.begin(), shown.end());
        std::vector<int> want;
        for (const auto& c : captions) want.push_back(c.textId);
        EXPECT_EQ(shown, want) << "page " << page;

        for (const auto& c : captions) {
            const csvLanguage_s* record = texts->GetByID(c.textId);
            ASSERT_NE(record, nullptr) << c.textId;
            for (const std::string& s : {record->textDefault, record->textChineseCN, record->textChineseOther}) {
                ASSERT_FALSE(s.empty()) << c.textId;
                // A fresh label for each string keeps one wrap from affecting the next. One line
                // break is two lines, the most a caption may take.
                eng::ui::Text* probe = eng::ui::Text::create("", "", 19);
                setWrapped(probe, s, HelpLayer::kCaptionWidth);
                EXPECT_LE(probe->getContentSize().width, HelpLayer::kCaptionWidth) << s;
                // Two lines at most fit the band.
                EXPECT_LE(std::count(probe->getString().begin(), probe->getString().end(), '\n'), 1) << s;
            }
        }
    }
}

TEST_F(HelpTest, ChineseCaptionsBreakBetweenWordsAndNeverBeforeAClosingMark) {
    // Widths that once broke inside a word: 发射台 split over two lines.
    struct Case {
        const char* text;
        float width;
    } cases[] = {{"点击发射台交换两颗球", 100}, {"点击发射台交换两颗球", 130}, {"點擊發射台交換兩顆球", 100},
                 {"两个发射台：屏幕左右两半各控制一个", 160}, {"缺口两边同色会合拢：连击！", 150},
                 {"钢球：8颗钢珠向四周飞出，击碎碰到的球", 200}};
    for (const Case& c : cases) {
        eng::ui::Text* probe = eng::ui::Text::create("", "", 19);
        setWrapped(probe, c.text, c.width);
        const std::string wrapped = probe->getString();
        EXPECT_NE(wrapped.find('\n'), std::string::npos) << c.text << " at " << c.width << " needs two lines";
        std::string joined = wrapped;
        joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
        EXPECT_EQ(joined, c.text) << "nothing lost or added";
        // Works on byte offsets in the text without its breaks. In the first case 发射台 starts at
        // byte 6 and is 9 bytes long, so it fills bytes 6 to 14. A break met after 6 bytes stands
        // before the word and one after 15 behind it; a break after 9 satisfies 6 < 9 < 15 and
        // counts as inside.
        for (const std::string& word : captionwrap::keptWords()) {
            const std::size_t at = joined.find(word);
            if (at == std::string::npos) continue;
            // The word's bytes hold no line break in the wrapped text.
            std::size_t seen = 0, breaksBefore = 0, breaksInside = 0;
            for (char ch : wrapped) {
                // Breaks are not counted in seen, which keeps it in step with the offsets found in
                // joined.
                if (ch == '\n') {
                    if (seen <= at) ++breaksBefore;
                    else if (seen < at + word.size()) ++breaksInside;
                    continue;
                }
                ++seen;
            }
            EXPECT_EQ(breaksInside, 0u) << word << " broken in \"" << wrapped << "\"";
        }
        // Each pattern is a line break followed directly by the mark, so a mark in mid-line
        // passes.
        for (const char* mark : {"\n，", "\n。", "\n、", "\n：", "\n！"})
            EXPECT_EQ(wrapped.find(mark), std::string::npos) << "a line starts with a closing mark: " << wrapped;
    }
}

TEST_F(HelpTest, CloseAndTheBackKeyDropThePanel) {
    // The popup is closed once by its button and once by the back key. The lookup by name at the
    // end of a round also shows that the next round starts with no older popup in the scene.
    for (bool byKey : {false, true}) {
        HelpLayer* layer = openHelp(running());
        ASSERT_NE(layer, nullptr);
        stepper.step(15);
        if (byKey)
            EXPECT_TRUE(handleBackKey(backkey::levelInPlay()));
        else
            tapWidget(layer->layoutRoot(), "close");
        // Closing takes some frames, so the panel is looked for after 40 of them and not straight
        // after the tap.
        stepper.step(40);
        EXPECT_EQ(child("HelpLayer"), nullptr) << byKey;
    }
}

}  // namespace
}  // namespace fronttest

// Every dialog of the level's end, the pause panel and the shop says what happened in the device's
// language, from the language table, with its buttons on its panel. With ORBELA_SAVE_FRAMES set to a
// folder, each dialog is kept there as dialog_<name>_<language>.png.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/data/swCsvMgr.h"
#include "game/play/GameOverLayer.h"
#include "game/play/GamePauseLayer.h"
#include "game/play/GameScene.h"
#include "game/play/Resurrection.h"
#include "game/play/WinDialog.h"
#include "game/popup/PopupTexts.h"
#include "game/profile/PlayerInfo.h"
#include "game/screens/BuyDialog.h"
#include "game/screens/LevelUpDialog.h"
#include "game/support/ShippedFixture.h"

namespace {

// Opens each dialog and the level's own labels in three languages and compares what they show with
// the language table, then checks by their boxes on screen that texts and buttons stay where they
// belong. speak must run before a level or dialog is built, since it decides which language the
// table answers in. worldBox and within do the geometry, and visibleButtons gathers what a player
// could press. The language source sits in a table shared by the whole program, so TearDown clears
// it after each test.
struct Language {
    const char* name;
    // Both Chinese rows answer true here; only the country tells zh_CN from zh_TW.
    bool chinese;
    const char* country;
};

class DialogTexts : public shipped::ShippedTest {
protected:
    void SetUp() override {
        ShippedTest::SetUp();
        // A return inside the base SetUp does not stop this one, so a skip or failure there has to
        // be checked before the profile is touched.
        if (IsSkipped() || HasFailure()) return;
        PlayerInfo::getInstance()->init();
    }
    void TearDown() override {
        // Two empty functions remove the test's answers; otherwise the next test would start in
        // the last language spoken here.
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource({}, {});
        ShippedTest::TearDown();
    }

    static void speak(const Language& l) {
        const bool chinese = l.chinese;
        const std::string country = l.country;
        // The lambdas hold copies, because the table calls them long after this function has
        // returned.
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource([chinese] { return chinese; },
                                                                    [country] { return country; });
    }
    // Carries the node's own rectangle through every parent's transform, so boxes from different
    // branches and scales can be compared directly.
    static eng::Rect worldBox(const eng::Node* n) {
        return n->getNodeToWorldTransform().applyToRect(eng::Rect(eng::Vec2(), n->getContentSize()));
    }
    // Allows half a unit on each side for rounding: a panel from 0 to 100 accepts a box from -0.5
    // to 100.5.
    static bool within(const eng::Rect& inner, const eng::Rect& outer) {
        return inner.getMinX() >= outer.getMinX() - 0.5f && inner.getMaxX() <= outer.getMaxX() + 0.5f &&
               inner.getMinY() >= outer.getMinY() - 0.5f && inner.getMaxY() <= outer.getMaxY() + 0.5f;
    }
    static void visibleButtons(eng::Node* n, std::vector<eng::ui::Button*>& out) {
        // A hidden node ends the search for its whole branch, so a button that is itself visible
        // under a hidden parent is left out.
        if (!n->isVisible()) return;
        if (auto* b = dynamic_cast<eng::ui::Button*>(n)) out.push_back(b);
        for (eng::Node* c : n->getChildren()) visibleButtons(c, out);
    }
};

TEST_F(DialogTexts, EveryDialogSaysWhatHappenedInTheDevicesLanguage) {
    struct Dialog {
        const char* name;
        int title;  // the text id of its title
        // The widget that title and buttons are measured against; the continue offer calls it
        // "bg", the others "back".
        const char* panel;
        // Gets the open level because the win dialog needs its id; the other dialogs ignore it.
        std::function<eng::Node*(GameScene*)> open;
    };
    const Dialog dialogs[] = {
        {"continue", 7, "bg", [](GameScene*) { return Resurrection::create(); }},
        {"fail", popuptexts::kFailTitle, "back", [](GameScene*) { return GameOverLayer::create(false); }},
        {"win", popuptexts::kWinTitle, "back", [](GameScene* l) { return WinDialog::create(l->levelId, 4321, 30, 40); }},
        {"pause", popuptexts::kPauseTitle, "back", [](GameScene*) { return GamePauseLayer::create(); }},
        {"shop", popuptexts::kShopTitle, "back", [](GameScene*) { return BuyDialog::create(1); }},
        {"levelup", popuptexts::kLevelUpTitle, "back", [](GameScene*) { return LevelUpDialog::create(3, 2, 100, nullptr); }},
    };
    const Language languages[] = {{"en", false, "US"}, {"zh_CN", true, "CN"}, {"zh_TW", true, "TW"}};
    for (const Language& language : languages) {
        speak(language);
        for (const Dialog& d : dialogs) {
            SCOPED_TRACE(std::string(d.name) + " in " + language.name);
            // Each of the 18 pairs of language and dialog opens its own level, so that no text
            // made under the previous language is left on screen.
            auto* level = openLevel(1001);
            ASSERT_NE(level, nullptr);
            level->score = 1234;
            // Adds the difference to reach exactly 10 lives, whatever the last round left: from 7
            // it adds 3, from 12 it adds -2. The shop check below needs the two-figure number.
            PlayerInfo::getInstance()->addLoveWithOutLimit(10 - PlayerInfo::getInstance()->getLove());
            stepper.step(2);
            eng::Node* dialog = d.open(level);
            ASSERT_NE(dialog, nullptr);
            eng::Node* under = director->getRunningScene();
            // The pause panel is added to the level itself, the other dialogs to the running scene
            // beside it.
            if (std::string(d.name) == "pause") under = level;
            under->addChild(dialog, 1000);
            // A second for the opening to settle; boxes measured earlier could still be moving or
            // scaled.
            stepper.step(60);
            frame(std::string("dialog_") + d.name + "_" + language.name);

            const std::string expected = swCsvMgr::getInstance()->GetCsvLanguage()->getByID(d.title);
            // An empty table entry would match an empty title, so the comparison below means
            // something only once this holds.
            ASSERT_FALSE(expected.empty()) << "the table has text " << d.title;
            auto* title = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(dialog, "title"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->getString(), expected);
            eng::ui::Widget* panel = eng::ui::Helper::seekWidgetByName(dialog, d.panel);
            ASSERT_NE(panel, nullptr);
            const eng::Rect box = worldBox(panel);
            EXPECT_TRUE(within(worldBox(title), box)) << "the title stands on its panel";
            std::vector<eng::ui::Button*> buttons;
            // Collected after the opening, so buttons the dialog hides in this state are not
            // measured.
            visibleButtons(dialog, buttons);
            for (eng::ui::Button* b : buttons) {
                // The close cross sits on the corner by design; every other button is on the panel.
                if (b->getName() == "close" || b->getName() == "btn_close") continue;
                EXPECT_TRUE(within(worldBox(b), box)) << b->getName() << " hangs over the panel's edge";
            }
            if (std::string(d.name) == "fail") {
                auto* score = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(dialog, "score"));
                ASSERT_NE(score, nullptr);
                EXPECT_EQ(score->getString(), popuptexts::format(popuptexts::kFailScore, 1234));
                // The line above compares with the same formatting function, so it could not
                // notice a text that leaves the score out; this looks for the figures themselves.
                EXPECT_NE(score->getString().find("1234"), std::string::npos);
            }
            if (std::string(d.name) == "shop") {
                auto* lives = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(dialog, "num"));
                ASSERT_NE(lives, nullptr);
                EXPECT_EQ(lives->getString(), "10");
                // The content size does not include the label's own scale, so the two are
                // multiplied to get the drawn width.
                EXPECT_LE(lives->getContentSize().width * lives->getScaleX(), 26.5f) << "10 stays inside its heart";
                auto* buy = dynamic_cast<eng::ui::Button*>(eng::ui::Helper::seekWidgetByName(dialog, "btn_buy"));
                ASSERT_NE(buy, nullptr);
                EXPECT_EQ(buy->getTitleText(), popuptexts::text(popuptexts::kShopBuy));
                EXPECT_NE(dialog->findDescendantByName("coin"), nullptr) << "a coin by the price";
            }
        }
    }
}

// The words beside the level's number, on the combo badge and on the win dialog's experience star
// are labels of the device's language, not letters in the pictures; they keep clear of the figures
// beside them, even for a three-figure level.
TEST_F(DialogTexts, TheLevelPlateTheComboBadgeAndTheExperienceStarSpeakTheDevicesLanguage) {
    const Language languages[] = {{"en", false, "US"}, {"zh_CN", true, "CN"}, {"zh_TW", true, "TW"}};
    const swCsvLanguage* table = swCsvMgr::getInstance()->GetCsvLanguage();
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        speak(language);
        // Level 1680 is shown as "680", and three figures leave the word beside them the least
        // room.
        auto* level = openLevel(1680);
        ASSERT_NE(level, nullptr);
        stepper.step(2);
        frame(std::string("hud_") + language.name);
        eng::Node* plate = level->playField->findDescendantByName("Image_9");
        ASSERT_NE(plate, nullptr);
        auto* word = dynamic_cast<eng::ui::Text*>(plate->getChildByName("level_title"));
        ASSERT_NE(word, nullptr);
        // As with the titles, an empty entry would let a blank label pass; the combo and
        // experience texts get the same guard.
        ASSERT_FALSE(table->getByID(popuptexts::kHudLevel).empty());
        EXPECT_EQ(word->getString(), table->getByID(popuptexts::kHudLevel));
        ASSERT_NE(level->levelText, nullptr);
        EXPECT_EQ(level->levelText->getString(), "680");
        const eng::Rect wordBox = worldBox(word), number = worldBox(level->levelText);
        EXPECT_TRUE(within(wordBox, worldBox(plate))) << "the word stands on the plate";
        // Strictly less, so even touching edges fail; the combo badge and the experience star are
        // held to the same rule.
        EXPECT_LT(wordBox.getMaxX(), number.getMinX()) << "the word keeps left of the number";

        level->addComboxEffect(12, eng::Vec2(640, 400));
        // Measured at the badge's largest size. The frame count is tied to its growth, so a change
        // to that animation has to be matched here.
        stepper.step(17);  // grown to its largest
        frame(std::string("combo_") + language.name);
        eng::Node* badge = level->playField->getChildByName("combo_badge");
        ASSERT_NE(badge, nullptr);
        auto* combo = dynamic_cast<eng::ui::Text*>(badge->getChildByName("title"));
        ASSERT_NE(combo, nullptr);
        ASSERT_FALSE(table->getByID(popuptexts::kCombo).empty());
        EXPECT_EQ(combo->getString(), table->getByID(popuptexts::kCombo));
        auto* count = dynamic_cast<eng::ui::TextAtlas*>(badge->getChildByName("num"));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getString(), "12");
        EXPECT_TRUE(within(worldBox(combo), worldBox(badge))) << "the word stands on the badge";
        EXPECT_LT(worldBox(combo).getMaxX(), worldBox(count).getMinX()) << "the word keeps left of the count";

        WinDialog* win = WinDialog::create(level->levelId, 4321, 30, 40);
        ASSERT_NE(win, nullptr);
        // Laid over the same level, so the plate, the badge and the star are all checked in one
        // language without opening another level.
        director->getRunningScene()->addChild(win, 1000);
        stepper.step(60);
        frame(std::string("win_star_") + language.name);
        auto* star = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(win, "exp_title"));
        ASSERT_NE(star, nullptr);
        ASSERT_FALSE(table->getByID(popuptexts::kWinExp).empty());
        EXPECT_EQ(star->getString(), table->getByID(popuptexts::kWinExp));
        eng::Node* picture = eng::ui::Helper::seekWidgetByName(win, "exp_image");
        eng::Node* gain = win->findDescendantByName("expNumber");
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(gain, nullptr);
        const eng::Rect starBox = worldBox(star);
        // Two limits at once: the word must lie within the star's picture and also end before the
        // gained figure begins.
        EXPECT_TRUE(within(starBox, worldBox(picture))) << "the word stays on its star";
        EXPECT_LT(starBox.getMaxX(), worldBox(gain).getMinX()) << "and left of the gain";
    }
}

// Needs no level or language, as outlineFor works from the font size alone.
TEST(PopupOutlines, GrowWithTheFontAndStayThinOnSmallText) {
    struct Case {
        float size;
        int width;
    };
    // The width grows in whole steps and not with every size: 12 and 20 both give 1, 28 and 36
    // both give 2, then 50 gives 3 and 64 gives 4.
    for (const Case c : {Case{12, 1}, Case{20, 1}, Case{28, 2}, Case{36, 2}, Case{50, 3}, Case{64, 4}}) {
        EXPECT_EQ(popuptexts::outlineFor(c.size), c.width) << c.size;
    }
}

}  // namespace

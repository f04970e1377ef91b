// The daily sign-in: which day the home screen offers, each tile's state, and taking the gold once.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/home/HomeFixture.h"
#include "game/home/SignDialog.h"

namespace hometest {
namespace {

// Starts the home screen on a chosen sign-in streak and checks the popup it opens, reading each
// tile back through the widgets the player sees. homeAfter sets up the profile first and the
// screen is built from it; dialog() then looks the popup up by name, and states() turns its seven
// tiles into a row of Tile values that a test compares in one go. The later tests take the reward
// and check the balance, the profile flag, the tile and the header, then start the home screen
// again to see that nothing more is offered.
enum class Tile { Taken, TakenToday, Today, ToCome };

class SignIn : public HomeTest {
protected:
    // Starts the home screen on a profile with n consecutive days, today's reward taken or not.
    LoginScene* homeAfter(int days, bool takenToday) {
        // The values are set after init() and before home(true), so that the screen already finds
        // them when it decides whether to open the popup.
        player()->init();
        player()->setConnectedLoginDay(days);
        player()->setSignReward(takenToday);
        return home(true);
    }
    // The cast gives null when there is no such child as well as when it has another type, so
    // tests also use this to check that no popup is open.
    SignDialog* dialog() { return dynamic_cast<SignDialog*>(child("SignDialog")); }
    // A live button decides first and means today's tile, which must then show neither gou nor
    // mask. Otherwise gou with mask is a reward taken today, gou alone is an earlier day, and mask
    // alone is a day to come; a tile with none of the three fails the test.
    Tile stateOf(SignDialog* d, int i) {
        eng::ui::Widget* t = d->tile(i);
        EXPECT_NE(t, nullptr) << i;
        // EXPECT_NE records the failure but runs on, so this return keeps a missing tile from
        // being dereferenced.
        if (!t) return Tile::ToCome;
        const bool gou = widget(t, "gou")->isVisible();
        const bool mask = widget(t, "mask")->isVisible();
        const bool live = widget(t, "btn_get")->isTouchEnabled();
        if (live) {
            EXPECT_FALSE(gou || mask) << i;
            return Tile::Today;
        }
        if (gou) return mask ? Tile::TakenToday : Tile::Taken;
        EXPECT_TRUE(mask) << i;
        return Tile::ToCome;
    }
    std::vector<Tile> states(SignDialog* d) {
        std::vector<Tile> out;
        // Tiles count from 1, so element 0 of the result is day 1.
        for (int i = 1; i <= 7; ++i) out.push_back(stateOf(d, i));
        return out;
    }
};

TEST_F(SignIn, AFirstStartOffersDayOneAndDimsTheRest) {
    LoginScene* h = home(true);  // a fresh profile
    ASSERT_NE(h, nullptr);
    SignDialog* d = dialog();
    ASSERT_NE(d, nullptr) << "opened on entry";
    EXPECT_EQ(d->getDay(), 1);
    EXPECT_EQ(states(d), (std::vector<Tile>{Tile::Today, Tile::ToCome, Tile::ToCome, Tile::ToCome, Tile::ToCome,
                                            Tile::ToCome, Tile::ToCome}));
    auto* money = dynamic_cast<eng::ui::Text*>(widget(d->tile(1), "money"));
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->getString(), "100");
    auto* des = dynamic_cast<eng::ui::Text*>(widget(d->tile(1), "des"));
    ASSERT_NE(des, nullptr);
    // Today's card carries a clear Collect button; the days to come name their day.
    EXPECT_EQ(des->getString(), "Collect");
    EXPECT_EQ(des->getTextColor(), eng::Color4B(255, 255, 255, 255));
    eng::ui::Widget* collect = widget(d->tile(1), "btn_get");
    ASSERT_NE(collect, nullptr);
    EXPECT_TRUE(collect->isTouchEnabled());
    EXPECT_GT(collect->getNumberOfRunningActions(), 0u) << "it pulses";
    auto* later = dynamic_cast<eng::ui::Text*>(widget(d->tile(2), "des"));
    EXPECT_EQ(later->getString(), swCsvMgr::getInstance()->GetCsvLanguage()->getByID(82));
    EXPECT_EQ(later->getTextColor(), eng::Color4B(58, 36, 16, 255)) << "dark on its pale button";
}

TEST_F(SignIn, TheTilesSitInTwoRows) {
    ASSERT_NE(home(true), nullptr);
    SignDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    const eng::Size p = d->tile(1)->getParent()->getContentSize();
    // The centres are fractions of the parent's width: four tiles above, three below. At a width
    // of 800 they are 100, 300, 500, 700 and then 200, 400, 600.
    const float xs[] = {p.width / 8, 3 * p.width / 8, 5 * p.width / 8, 7 * p.width / 8, p.width / 4, p.width / 2,
                        3 * p.width / 4};
    for (int i = 1; i <= 7; ++i) {
        EXPECT_FLOAT_EQ(d->tile(i)->getPosition().x, xs[i - 1]) << i;
        EXPECT_FLOAT_EQ(d->tile(i)->getPosition().y, i <= 4 ? 3 * p.height / 4 : p.height / 4) << i;
        EXPECT_EQ(d->tile(i)->getTag(), i);
    }
}

TEST_F(SignIn, DayThreeNotTakenOffersItsGold) {
    ASSERT_NE(homeAfter(3, false), nullptr);
    SignDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getDay(), 3);
    EXPECT_EQ(states(d), (std::vector<Tile>{Tile::Taken, Tile::Taken, Tile::Today, Tile::ToCome, Tile::ToCome,
                                            Tile::ToCome, Tile::ToCome}));
}

TEST_F(SignIn, DayThreeTakenOpensNothingAndItsCalendarShowsItDone) {
    ASSERT_NE(homeAfter(3, true), nullptr);
    EXPECT_EQ(dialog(), nullptr) << "today's gold is taken: no popup";
    // create is given only the day, so that tile 3 counts as taken has to come from the profile.
    SignDialog* d = SignDialog::create(3);
    ASSERT_NE(d, nullptr);
    running()->addChild(d);
    EXPECT_EQ(states(d), (std::vector<Tile>{Tile::Taken, Tile::Taken, Tile::TakenToday, Tile::ToCome, Tile::ToCome,
                                            Tile::ToCome, Tile::ToCome}));
}

TEST_F(SignIn, TheCycleIsSevenDays) {
    struct Case {
        int days, day;
    };
    // The expected day is (days - 1) % 7 + 1: 8 gives 1 and 14 gives 7. A plain days % 7 would
    // turn 7 and 14 into 0, a day without a tile.
    for (const Case& c : {Case{8, 1}, Case{14, 7}, Case{7, 7}, Case{15, 1}}) {
        ASSERT_NE(homeAfter(c.days, false), nullptr);
        SignDialog* d = dialog();
        ASSERT_NE(d, nullptr) << c.days;
        EXPECT_EQ(d->getDay(), c.day) << c.days << " days in a row";
        // Taken off here, so that dialog() cannot return this one in the next round.
        d->removeFromParent();
    }
}

TEST_F(SignIn, TakingTheGoldPaysOnceFliesTheCoinsAndCloses) {
    LoginScene* h = homeAfter(3, false);
    ASSERT_NE(h, nullptr);
    SignDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    stepper.stepSeconds(0.3);  // open
    const int before = player()->getMoney();
    tapWidget(d->tile(3), "btn_get");
    EXPECT_EQ(player()->getMoney(), before + 250);
    EXPECT_TRUE(player()->getSignReward());
    EXPECT_EQ(stateOf(d, 3), Tile::TakenToday);
    EXPECT_FALSE(d->tile(3)->isTouchEnabled());
    // Taken, the card names its day again, dark as the days before it: no Collect on a grey button.
    auto* des = dynamic_cast<eng::ui::Text*>(widget(d->tile(3), "des"));
    ASSERT_NE(des, nullptr);
    EXPECT_EQ(des->getString(), swCsvMgr::getInstance()->GetCsvLanguage()->getByID(SignDialog::kDayTextBase + 3));
    EXPECT_EQ(des->getTextColor(), eng::Color4B(58, 36, 16, 255));
    auto* earlier = dynamic_cast<eng::ui::Text*>(widget(d->tile(2), "des"));
    ASSERT_NE(earlier, nullptr);
    EXPECT_EQ(des->getFontSize(), earlier->getFontSize());
    EXPECT_EQ(des->getPosition(), earlier->getPosition());
    EXPECT_EQ(widget(d->tile(3), "btn_get")->getScale(), widget(d->tile(2), "btn_get")->getScale());
    int coins = 0;
    // Each comparison adds 0 or 1. Only direct children of the running scene are counted, so the
    // coins must not hang on the dialog that is about to close.
    for (eng::Node* n : running()->getChildren()) coins += n->getName() == "flyingCoin";
    EXPECT_EQ(coins, 5);
    // A second tap while it closes pays nothing, on the button or on the tile.
    d->getTouch(widget(d->tile(3), "btn_get"), eng::ui::Widget::TouchEventType::ENDED);
    // Calling the handler directly passes by the disabled touch flags, so the dialog itself must
    // refuse the second payment. This has to happen before the frames below, after which d is
    // gone.
    d->getTouch(d->tile(3), eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(player()->getMoney(), before + 250);
    stepper.stepSeconds(1.5);
    EXPECT_EQ(dialog(), nullptr) << "closed after the tick";
    auto* money = dynamic_cast<eng::ui::Text*>(widget(h, "money"));
    ASSERT_NE(money, nullptr);
    // The balance rises at the tap, but the header counts up with the coins, so its text is
    // compared only after the 1.5 s.
    EXPECT_EQ(money->getString(), std::to_string(before + 250)) << "the coins counted up in the header";
    // The next start the same day offers nothing.
    ASSERT_NE(home(true), nullptr);
    EXPECT_EQ(dialog(), nullptr);
}

}  // namespace
}  // namespace hometest

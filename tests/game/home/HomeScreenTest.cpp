// The home screen: its header, the lives refill and countdown, the bottom bar's layouts, the
// fly-ins, the leaderboards and the back key.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "engine/ui/Text.h"
#include "game/home/HomeFixture.h"

namespace hometest {
namespace {

// Builds the home screen on a prepared profile and reads back its header, its bottom bar, its
// popups and the calls that reach the scripted host. Stored keys, the channel and the video state
// have to be set before home(), because the build reads them. Time has two sources that tests move
// separately: steps run the frames, 60 to a second, and the fixture's clock tells how long the
// player was away. Popups are looked up in the running scene, and header texts by a path of three
// names.
std::string text(eng::Node* root, const char* path1, const char* path2, const char* path3) {
    eng::Node* n = root->getChildByName(path1);
    if (n) n = n->getChildByName(path2);
    if (n) n = n->getChildByName(path3);
    auto* t = dynamic_cast<eng::ui::Text*>(n);
    return t ? t->getString() : "<missing>";
}

// A test name from a case's words: letters and digits, the rest dropped.
std::string caseName(const char* what) {
    // Test names may hold no spaces or punctuation, and two cases must not end up with the same
    // name. A dropped character makes the next letter a capital: "1000 s with two lives" becomes
    // 1000SWithTwoLives.
    std::string out;
    bool upper = true;
    for (const char* c = what; *c; ++c) {
        // The cast matters because these character functions are undefined for negative values,
        // which a plain char can hold.
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            out += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return out;
}

class HomeScreen : public HomeTest {
protected:
    // Reads the number drawn in the header, not the one in the profile. The two can differ, as the
    // fly-in test shows.
    std::string lives(LoginScene* h) { return text(widget(h, "head"), "love", "icon", "love"); }
    std::string countdown(LoginScene* h) { return text(widget(h, "head"), "love", "num_back", "time"); }
    std::string gold(LoginScene* h) { return text(widget(h, "head"), "gold", "num_back", "money"); }
    // Language text 4 is what the countdown shows when no life is due.
    std::string fullText() { return swCsvMgr::getInstance()->GetCsvLanguage()->getByID(4); }
};

TEST_F(HomeScreen, BuildsItsNodesAndFillsTheHeader) {
    player()->init();
    player()->addMoney(321);
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getName(), "LoginScene");
    for (const char* name : {"back", "buttom", "Image_7", "head", "start", "help", "music", "btn_achieve", "btn_rank",
                             "btn_video", "btn_app"})
        EXPECT_NE(widget(h, name), nullptr) << name;
    // Compared with the profile after the build, because home() calls init() once more after the
    // money was added.
    EXPECT_EQ(gold(h), std::to_string(player()->getMoney()));
    EXPECT_EQ(lives(h), "5");
    EXPECT_EQ(countdown(h), fullText());
    EXPECT_FALSE(fullText().empty());
    // The header's right edge sits 100 points from the window's, its top at the window's top.
    eng::ui::Widget* head = widget(h, "head");
    // The point at full width and full height is the header's upper right corner, here carried
    // into world space.
    const eng::Vec2 corner = head->convertToWorldSpace(eng::Vec2(head->getContentSize().width, head->getContentSize().height));
    EXPECT_NEAR(corner.x, 1280 - 100, 0.01);
    EXPECT_NEAR(corner.y, 720, 0.01);
    // The menu stands at half the window's height.
    EXPECT_NEAR(widget(h, "Image_7")->convertToWorldSpaceAR(eng::Vec2()).y, 360, 0.01);
}

// Lives left behind at the last tick, and what the next build makes of the time away.
struct Away {
    const char* what;
    // Lives held when the player left, out of the 5 a profile starts with.
    int livesBefore;
    // Seconds between the stored last tick and the fixture's clock.
    int secondsAway;
    // Seconds already counted towards the next life. A life takes 720.
    int accumulatorBefore;
    int livesAfter;
    // What remains after whole lives are paid out, or 0 once the lives are full.
    int accumulatorAfter;
};

class LivesAway : public HomeScreen, public ::testing::WithParamInterface<Away> {};

TEST_P(LivesAway, TheNextBuildCountsTheTimeAway) {
    const Away& c = GetParam();
    player()->init();
    // Using up the difference leaves the wanted number: for 2 lives, 3 of the 5 are used.
    player()->useLove(5 - c.livesBefore);
    setKey(LoginScene::kAccumulatorKey, c.accumulatorBefore);
    // The absence is made by dating the last tick back, so the clock itself stays still during the
    // build.
    setKey(LoginScene::kLastTickKey, int(now) - c.secondsAway);
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(player()->getLove(), c.livesAfter) << c.what;
    EXPECT_EQ(h->getRefreshAccumulator(), c.accumulatorAfter) << c.what;
    EXPECT_EQ(lives(h), std::to_string(c.livesAfter)) << c.what;
    EXPECT_EQ(key(LoginScene::kLastTickKey), 0) << "the build takes the time away once";
}

// 7200 s would bring ten lives, but they stop at 5 and nothing is carried over. 1000 s make one
// life of 720 and leave 280. 60 s on top of 100 make 160, too few for a life.
INSTANTIATE_TEST_SUITE_P(Refill, LivesAway,
                         ::testing::Values(Away{"two hours with one life", 1, 7200, 0, 5, 0},
                                           Away{"1000 s with two lives", 2, 1000, 0, 3, 280},
                                           Away{"a minute on top of 100 s", 4, 60, 100, 4, 160}),
                         [](const auto& info) { return caseName(info.param.what); });

TEST_F(HomeScreen, FullLivesLeaveBothKeysAtZero) {
    player()->init();
    // Both keys get leftovers of an unfinished refill, which the full lives have to clear.
    setKey(LoginScene::kAccumulatorKey, 500);
    setKey(LoginScene::kLastTickKey, int(now) - 30);
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    // Just over a second, so the first tick has run as well and must also leave the keys at zero.
    stepper.step(61);
    EXPECT_EQ(key(LoginScene::kAccumulatorKey), 0);
    EXPECT_EQ(key(LoginScene::kLastTickKey), 0);
    EXPECT_EQ(countdown(h), fullText());
}

TEST_F(HomeScreen, CountdownTexts) {
    // The text begins with a space and pads both parts to two digits: 65 s are one minute and five
    // seconds.
    EXPECT_EQ(LoginScene::loveTimeText(65), " 01:05");
    EXPECT_EQ(LoginScene::loveTimeText(600), " 10:00");
    EXPECT_EQ(LoginScene::loveTimeText(9), " 00:09");
    // 720 s is a full wait for one life, so this is the longest ordinary countdown.
    EXPECT_EQ(LoginScene::loveTimeText(720), " 12:00");
    EXPECT_EQ(LoginScene::loveTimeText(-30), " 00:00") << "lives still owed after a long absence";
}

TEST_F(HomeScreen, EachSecondCountsDownAndTheTwelfthMinuteBringsALife) {
    player()->init();
    player()->useLove(2);
    // Six seconds more than a minute are missing: 654 becomes 655 with the first tick, and 720 -
    // 655 leaves the 65 s shown as 01:05.
    setKey(LoginScene::kAccumulatorKey, 654);
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    stepper.step(60);  // the first tick, one second in
    EXPECT_EQ(countdown(h), " 01:05");
    EXPECT_EQ(key(LoginScene::kAccumulatorKey), 655);
    EXPECT_EQ(key(LoginScene::kLastTickKey), int(now));
    // Sixty-six more seconds of ticks pass 720: one life, and the count starts over.
    for (int s = 0; s < 66; ++s) {
        // The clock is moved along with the frames, because the ticks also compare it with the
        // stored time of the last one.
        now += 1;
        stepper.step(60);
    }
    // Three lives become four: 655 + 66 is 721, of which 720 buy the life and 1 starts the next
    // count. That leaves 719 s, or 11:59.
    EXPECT_EQ(player()->getLove(), 4);
    EXPECT_EQ(lives(h), "4");
    EXPECT_EQ(key(LoginScene::kAccumulatorKey), 1);
    EXPECT_EQ(countdown(h), " 11:59");
}

TEST_F(HomeScreen, ATickAfterAnAbsenceCountsTheWholeAbsence) {
    player()->init();
    player()->useLove(2);
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    stepper.step(60);
    ASSERT_EQ(key(LoginScene::kAccumulatorKey), 1);
    // The clock jumps 301 s while the screen was covered; the next tick counts 300 of them.
    now += 301;
    // The tick is called by hand, so exactly one runs after the jump and no frames add to the
    // count.
    h->scheduleUpdataTime(1.0f);
    EXPECT_EQ(key(LoginScene::kAccumulatorKey), 301);
    // 720 - 301 leaves 419 s, which reads as 06:59.
    EXPECT_EQ(countdown(h), LoginScene::loveTimeText(720 - 301));
}

TEST_F(HomeScreen, CoinValuesAddUpToTheAmount) {
    struct Case {
        int amount;
        int coins[5];
    };
    // Coins carry equal shares, rounded up, until the amount is used up: 7 gives 2 + 2 + 2 + 1 and
    // an empty fifth coin. Amounts of 1 and 0 cover the ends where coins carry nothing.
    for (const Case& c : {Case{7, {2, 2, 2, 1, 0}}, Case{1, {1, 0, 0, 0, 0}}, Case{100, {20, 20, 20, 20, 20}},
                          Case{0, {0, 0, 0, 0, 0}}}) {
        int out[5];
        LoginScene::goldCoinValues(c.amount, out);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], c.coins[i]) << c.amount << " coin " << i;
    }
}

TEST_F(HomeScreen, CoinsAndHeartsFlyIntoTheHeaderAndCountUp) {
    player()->init();
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    // Kept from before the fly-in as the base for the counted text, since the effect itself does
    // not pay.
    const int money = player()->getMoney();
    h->showGoldEffect(eng::Vec2(640, 200), 7);
    h->showLoveEffect(eng::Vec2(640, 200), 2);
    EXPECT_EQ(audio.effectPlayCount("Sound/gold.mp3"), 1);
    EXPECT_EQ(audio.effectPlayCount("Sound/buylove.mp3"), 1);
    int coins = 0, hearts = 0;
    for (eng::Node* n : running()->getChildren()) {
        coins += n->getName() == "flyingCoin";
        hearts += n->getName() == "flyingHeart";
    }
    // Five coins fly for an amount of 7, matching the five shares, while the hearts match the
    // number of lives.
    EXPECT_EQ(coins, 5);
    EXPECT_EQ(hearts, 2);
    stepper.stepSeconds(0.5);
    EXPECT_EQ(gold(h), std::to_string(money)) << "nothing arrived yet";
    stepper.stepSeconds(1.5);
    // The text counts what arrived; the profile was paid by whoever started the fly-in.
    EXPECT_EQ(gold(h), std::to_string(money + 7));
    // The 5 lives of the full profile plus the 2 hearts that arrived. The text is not held at 5.
    EXPECT_EQ(lives(h), "7");
    int left = 0;
    // Either name counts as 1, so the sum covers both kinds of node, and 0 means that they were
    // removed after landing.
    for (eng::Node* n : running()->getChildren()) left += n->getName() == "flyingCoin" || n->getName() == "flyingHeart";
    EXPECT_EQ(left, 0);
}

// The bottom bar for each channel and video state.
struct Bar {
    const char* what;
    // Whether the host reports the channel that has the app wall.
    bool wall;
    bool video;
    // The bar keeps 520 for two or three buttons and widens to 693 for four.
    float width;
    std::vector<std::pair<const char*, float>> shown;  // button and its x in the bar
};

class BottomBar : public HomeScreen, public ::testing::WithParamInterface<Bar> {};

TEST_P(BottomBar, LaysOutTheButtonsThatShow) {
    const Bar& c = GetParam();
    // Channel and video state are set before the build, which lays out the bar from them.
    host.channel = c.wall ? LoginScene::appWallChannel() : "desktop";
    host.videoLoaded = c.video;
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    eng::ui::Widget* bar = widget(h, "buttom");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getContentSize().width, c.width) << c.what;
    EXPECT_FLOAT_EQ(bar->getContentSize().height, 102) << c.what;
    const eng::Vec2 centre = bar->convertToWorldSpaceAR(eng::Vec2());
    // The bar's position is its centre, so half the width is added to reach the right edge.
    EXPECT_NEAR(centre.x + c.width / 2, 1280, 0.01) << c.what << ": the right edge meets the window's";
    // Half the height of 102 is 51, and a margin of 20 below puts the centre at 71.
    EXPECT_NEAR(centre.y, 102 / 2.0 + 20, 0.01) << c.what;
    int visible = 0;
    // Counts the four buttons by visibility, so one that shows without being listed in the case
    // fails the test.
    for (const char* name : {"btn_achieve", "btn_rank", "btn_video", "btn_app"}) visible += widget(h, name)->isVisible();
    EXPECT_EQ(visible, int(c.shown.size())) << c.what;
    for (const auto& [name, x] : c.shown) {
        EXPECT_TRUE(widget(h, name)->isVisible()) << c.what << " " << name;
        EXPECT_NEAR(widget(h, name)->getPosition().x, x, 0.01) << c.what << " " << name;
    }
}

// The bar is split into equal slots with a button in the middle of each. Two buttons on 520 stand
// at 130 and 390. Three stand at odd sixths of the width and four at odd eighths, which for 693
// starts at 86.625.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BottomBar,
    ::testing::Values(Bar{"no app wall, no video", false, false, 520, {{"btn_achieve", 130}, {"btn_rank", 390}}},
                      Bar{"no app wall, a video", false, true, 520,
                          {{"btn_achieve", 520 / 6.0f}, {"btn_rank", 260}, {"btn_video", 5 * 520 / 6.0f}}},
                      Bar{"app wall, no video", true, false, 520,
                          {{"btn_achieve", 520 / 6.0f}, {"btn_rank", 260}, {"btn_app", 5 * 520 / 6.0f}}},
                      Bar{"app wall and a video", true, true, 693,
                          {{"btn_achieve", 693 / 8.0f},
                           {"btn_rank", 3 * 693 / 8.0f},
                           {"btn_video", 5 * 693 / 8.0f},
                           {"btn_app", 7 * 693 / 8.0f}}}),
    [](const auto& info) { return caseName(info.param.what); });

TEST_F(HomeScreen, AVideoReadyNoticeBringsTheVideoButton) {
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    ASSERT_FALSE(widget(h, "btn_video")->isVisible());
    host.videoLoaded = true;
    // The notice goes through the host's entry queue, and the frames run by deliver() give the
    // screen time to take it up.
    host.entries().post({HostEntry::RewardedVideoAdvLoaded});
    deliver(10);
    EXPECT_TRUE(widget(h, "btn_video")->isVisible());
    // Two buttons become three, so the bar lays itself out again but keeps its width.
    EXPECT_FLOAT_EQ(widget(h, "buttom")->getContentSize().width, 520);
    tapWidget(h, "btn_video");
    EXPECT_EQ(hostCalls("showVideoAdv"), 1);
}

TEST_F(HomeScreen, TheAppWallDropsInWithItsCount) {
    host.channel = LoginScene::appWallChannel();
    host.appWallNum = 3;
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    eng::ui::Widget* wall = widget(h, "btn_app");
    ASSERT_TRUE(wall->isVisible());
    // The rank button does not drop in, so its height tells where the app wall has to come to
    // rest.
    const float rest = widget(h, "btn_rank")->getPosition().y;  // the row of the bar
    EXPECT_GT(wall->convertToWorldSpaceAR(eng::Vec2()).y, 720) << "it starts above the window";
    // Long enough for the whole drop and its bounce, so the position is compared at rest.
    stepper.stepSeconds(1.6);
    EXPECT_NEAR(wall->getPosition().y, rest, 0.01) << "and bounces down to its place";
    EXPECT_EQ(h->getAppNum(), 3);
    auto* num = dynamic_cast<eng::ui::Text*>(widget(wall, "red")->getChildByName("num"));
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->getString(), "3");
    EXPECT_EQ(num->getTag(), 10);
    tapWidget(h, "btn_app");
    EXPECT_EQ(hostCalls("openAppWall"), 1);
}

TEST_F(HomeScreen, LeaderboardsGetScoreTotalExperienceAndPassedLevels) {
    player()->init();
    player()->addTotalScore(4321);
    player()->addLevel(2);  // level 3
    player()->addExp(17);
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    // Building the screen may call the host as well, so the record starts empty just before the
    // tap.
    host.calls.clear();
    tapWidget(h, "btn_rank");
    swCsvLevel* levels = swCsvMgr::getInstance()->GetCsvLevel();
    // The board gets experience over all levels. At level 3 that is what levels 1 and 2 needed
    // plus what has been gained since.
    const int exp = levels->GetNeedExp(1) + levels->GetNeedExp(2) + player()->getExp();
    std::vector<HostCall> sent;
    for (const HostCall& c : host.calls)
        if (c.name.rfind("commit", 0) == 0 || c.name == "showAllRank") sent.push_back(c);
    // The size is asserted first because the four indexes below rely on it.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], HostCall("commitScore", player()->getTotalScore()));
    EXPECT_EQ(sent[1], HostCall("commitExp", exp));
    EXPECT_EQ(sent[2], HostCall("commitSectionLevel", player()->getPassNum()));
    EXPECT_EQ(sent[3], HostCall("showAllRank"));
}

TEST_F(HomeScreen, TheBackKeyAsksQuitAndOnlyTheQuitAnswerEndsTheGame) {
    player()->init();
    // Leaves today's sign-in open, and home(true) keeps it that way, so the sign-in dialog covers
    // the screen.
    player()->setSignReward(false);
    LoginScene* h = home(true);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(child("SignDialog"), nullptr);
    // Key code 6 is the back key throughout these tests.
    stepper.keyUp(6);
    stepper.step(2);
    EXPECT_EQ(child("QuitDialog"), nullptr) << "the sign-in swallows the key";
    EXPECT_NE(child("SignDialog"), nullptr);
    // Taken away directly, so the question below is asked over a bare home screen.
    child("SignDialog")->removeFromParent();

    struct Case {
        const char* what;
        std::function<void(eng::Node*)> answer;
        int exits;
    };
    // The expected exits are totals since the start and not per case, so Quit has to stay last:
    // its 1 would spoil the zeros of cases after it.
    const Case cases[] = {
        {"the back key again", [&](eng::Node*) { stepper.keyUp(6); }, 0},
        {"Stay", [&](eng::Node* q) { tapWidget(q, "stay"); }, 0},
        {"a touch beside the panel", [&](eng::Node*) { stepper.tap({20, 20}); }, 0},
        {"Quit", [&](eng::Node* q) { tapWidget(q, "quit"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stepper.keyUp(6);
        stepper.step(2);
        auto* question = child("QuitDialog");
        ASSERT_NE(question, nullptr) << "the bare home screen asks first";
        EXPECT_EQ(hostCalls("showExitAdv"), 0);
        // The panel needs a moment to open before it can be tapped.
        stepper.stepSeconds(0.4);
        c.answer(question);
        stepper.stepSeconds(0.8);
        EXPECT_EQ(hostCalls("showExitAdv"), c.exits);
        // After Quit the dialog is not checked, since the game is ending.
        if (c.exits == 0) EXPECT_EQ(child("QuitDialog"), nullptr) << "closed, the game goes on";
    }
}

TEST_F(HomeScreen, AHostThatCannotQuitIsNeverAskedAndTheKeyDoesNothing) {
    // Set before the build, so the screen meets such a host from its start.
    host.quits = false;
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    stepper.keyUp(6);
    stepper.stepSeconds(0.5);
    EXPECT_EQ(child("QuitDialog"), nullptr);
    EXPECT_EQ(hostCalls("showExitAdv"), 0);
    EXPECT_NE(child("LoginScene"), nullptr);
}

}  // namespace
}  // namespace hometest

namespace hometest {
namespace {

TEST_F(HomeScreen, HelpAndSettingsOpenOverTheHomeScreenAndTheBackKeyClosesThem) {
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    for (const char* button : {"help", "music"}) {
        // The name is wrapped in a string because comparing two plain character pointers would
        // compare addresses.
        const char* popup = std::string(button) == "help" ? "HelpLayer" : "SettingLayer";
        tapWidget(h, button);
        ASSERT_NE(child(popup), nullptr) << button;
        // The popup gets time to open before the key, and more time to close after it, so the next
        // turn starts from a bare screen.
        stepper.stepSeconds(0.3);
        stepper.keyUp(6);
        stepper.stepSeconds(0.8);
        EXPECT_EQ(child(popup), nullptr) << popup << " closed by the back key";
        // The key that closed the popup must not also reach the home screen and end the game.
        EXPECT_EQ(hostCalls("showExitAdv"), 0);
    }
}

}  // namespace
}  // namespace hometest

namespace hometest {
namespace {

TEST_F(HomeScreen, TheHeartsAndTheBottomBarOpenTheirPopupsAndTheBackKeyClosesThem) {
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    stepper.stepSeconds(1.6);  // the app wall's drop-in
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* popup;
    };
    // Three places around the hearts lead to the same dialog. The last case opens its popup by a
    // host notice instead of a tap, so it is not tied to a button.
    const Case cases[] = {
        {"the hearts", [&] { tapWidget(widget(widget(h, "head"), "love"), "icon"); }, "BuyDialog"},
        {"the word Full", [&] { tapWidget(widget(widget(h, "head"), "love"), "time"); }, "BuyDialog"},
        {"the green plus", [&] { tapWidget(widget(widget(h, "head"), "love"), "plus"); }, "BuyDialog"},
        {"achievements", [&] { tapWidget(h, "btn_achieve"); }, "AchievementDialog"},
        {"a watched video", [&] {
             host.entries().post({HostEntry::RewardedVideoComplete});
             deliver(3);
         }, "GiftDialog"},
    };
    for (const Case& c : cases) {
        // Each popup has to be gone before the next case, since a leftover would cover the buttons
        // that are tapped next.
        c.open();
        ASSERT_NE(child(c.popup), nullptr) << c.what;
        EXPECT_EQ(child(c.popup)->getParent(), running()) << c.what << ": over the home screen, where the back key looks";
        stepper.stepSeconds(1.0);
        stepper.keyUp(6);
        stepper.stepSeconds(1.0);
        EXPECT_EQ(child(c.popup), nullptr) << c.what << " closed by the back key";
    }
    EXPECT_EQ(hostCalls("showExitAdv"), 0);
}

}  // namespace
}  // namespace hometest

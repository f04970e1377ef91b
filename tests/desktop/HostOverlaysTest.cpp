// The desktop host's stand-in screens in the game's dress and the player's language: the video's
// countdown on its screen with a track and a close button, the leaderboards' rows with the player's
// place and best. With ORBELA_SAVE_FRAMES set the run leaves host_video_*.png and host_ranks_*.png.
#include <gtest/gtest.h>

#include <string>

#include "desktop/DesktopHost.h"
#include "desktop/HostOverlays.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/WindowCover.h"
#include "game/data/swCsvMgr.h"
#include "game/support/ShippedFixture.h"

namespace {

// Drives a host and the screens attached to it through the real director, then reads the outcome
// back from the node tree by name. Each test puts the host into a state, advances host and engine
// together through step, and checks which overlay the running scene holds and what its texts say.
// The languages go through speak, which replaces the locale source on the shared swCsvMgr
// singleton and is called before a screen is shown. That source outlives a test, so TearDown
// replaces it with an empty one.
struct Language {
    const char* name;
    bool chinese;
    const char* country;
    const char* close;   // the close button's word
    const char* board;   // the leaderboards' title
};
const Language kLanguages[] = {
    {"en", false, "GB", "Close", "Leaderboards"},
    {"zh", true, "CN", "关闭", "排行榜"},
    {"tw", true, "TW", "關閉", "排行榜"},
};

class HostOverlaysTest : public shipped::ShippedTest {
protected:
    void SetUp() override {
        ShippedTest::SetUp();
        // A skip or failure in the base SetUp only returns from that call, so it has to be checked
        // here before the director is used.
        if (IsSkipped() || HasFailure()) return;
        host.setScreens(&overlays);
        // overlay() searches the running scene, so a scene is started and stepped once before a
        // test body begins.
        director->runWithScene(eng::Scene::create());
        stepper.step(1);
    }
    void TearDown() override {
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource({}, {});
        ShippedTest::TearDown();
    }
    void speak(const Language& l) {
        // The lambdas stay in the singleton after this call returns, so they capture copies and
        // not the Language passed in.
        const bool chinese = l.chinese;
        const std::string country = l.country;
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource([chinese] { return chinese; },
                                                                   [country] { return country; });
    }
    // Looks among the scene's direct children only. The tests take null to mean that the screen
    // has gone.
    eng::Node* overlay(const char* name) { return director->getRunningScene()->getChildByName(name); }
    eng::ui::Widget* widget(eng::Node* root, const char* name) { return eng::ui::Helper::seekWidgetByName(root, name); }
    // The text of a Text child of root with that string, or null.
    static bool hasText(eng::Node* root, const std::string& text) {
        // Compares the whole string, on root itself first and then depth first through its
        // children. Root must not be null.
        if (auto* t = dynamic_cast<eng::ui::Text*>(root); t && t->getString() == text) return true;
        for (eng::Node* c : root->getChildren())
            if (hasText(c, text)) return true;
        return false;
    }
    // Host first, then the engine's frame, as the desktop loop runs them; what the host posted.
    std::vector<HostEntryCall> step(int frames) {
        std::vector<HostEntryCall> posted;
        for (int i = 0; i < frames; ++i) {
            // Host time moves by a fixed 1/60 s a frame, so 60 frames make one second whatever the
            // machine's speed. The entries are taken on each frame, so the result holds them in
            // the order they were posted.
            host.update(1.0f / 60);
            for (const auto& c : host.entries().take()) posted.push_back(c);
            stepper.step(1);
        }
        return posted;
    }

    DesktopHost host;
    HostOverlays overlays;
};

TEST_F(HostOverlaysTest, TheVideoCountsDownOnItsScreenInThePlayersLanguageAndCloses) {
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.name);
        speak(l);
        host.loadVideoLoaded();
        // About 1.17 s of host time, which has to be enough for the video to count as loaded.
        step(70);
        ASSERT_TRUE(host.isVideoLoaded());
        host.showVideoAdv();
        // A third of a second into the video: the screen is up and the countdown still stands at
        // its first number.
        step(20);
        eng::Node* video = overlay(HostOverlays::kVideoName);
        ASSERT_NE(video, nullptr);
        // A veil over the whole window beneath a panel: nothing behind takes a touch.
        bool veiled = false;
        for (eng::Node* c : video->getChildren()) veiled |= dynamic_cast<eng::ui::WindowCover*>(c) != nullptr;
        EXPECT_TRUE(veiled);
        auto* close = dynamic_cast<eng::ui::Button*>(widget(video, "close"));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->getTitleText(), l.close);
        // Accepts the countdown either as a direct child of the screen or as a widget deeper in
        // the tree.
        auto* countdown = dynamic_cast<eng::ui::Text*>(video->getChildByName("countdown") ? video->getChildByName("countdown")
                                                                                           : widget(video, "countdown"));
        ASSERT_NE(countdown, nullptr);
        EXPECT_EQ(countdown->getString(), "5");
        // With the 20 frames before, 140 frames or 2.33 s have run. The 2.67 s left must read "3",
        // so the countdown rounds up.
        step(120);
        EXPECT_EQ(countdown->getString(), "3");
        auto* track = dynamic_cast<eng::ui::LoadingBar*>(widget(video, "track"));
        ASSERT_NE(track, nullptr);
        // The bar moves with the whole seconds of the countdown: two of five give 40, where the
        // exact time, 140 of 300 frames, would give about 46.7.
        EXPECT_NEAR(track->getPercent(), 40, 0.5f) << "two of five seconds run";
        keep(std::string("host_video_") + l.name);
        // A touch beside the panel does nothing: the video plays on.
        stepper.tap({60, 650});
        step(3);
        EXPECT_TRUE(host.isVideoPlaying());
        // The close button ends the video early: no reward, the screen goes.
        stepper.tap(close->convertToWorldSpaceAR(eng::Vec2()));
        step(3);
        EXPECT_FALSE(host.isVideoPlaying());
        EXPECT_EQ(overlay(HostOverlays::kVideoName), nullptr);
        // 400 frames are 6.7 s, longer than the whole video, so a reward that was merely late
        // would show up here.
        EXPECT_TRUE(step(400).empty()) << "a video closed early pays nothing";
    }
}

TEST_F(HostOverlaysTest, AVideoWatchedToItsEndPaysOnceAndItsScreenGoes) {
    host.loadVideoLoaded();
    step(70);
    host.showVideoAdv();
    // No step lies between showing the video and this lookup, so the screen must already exist
    // when showVideoAdv returns.
    auto* countdown = dynamic_cast<eng::ui::Text*>(widget(overlay(HostOverlays::kVideoName), "countdown"));
    ASSERT_NE(countdown, nullptr);
    // One frame past a full second, so rounding in the summed 1/60 steps cannot leave the
    // countdown at "5".
    step(61);
    EXPECT_EQ(countdown->getString(), "4");
    // 61 and 240 frames make 301, one past the 300 of a five-second video. The reward must be
    // posted within this stretch, and once only.
    const std::vector<HostEntryCall> posted = step(240);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].entry, HostEntry::RewardedVideoComplete);
    EXPECT_EQ(overlay(HostOverlays::kVideoName), nullptr);
}

TEST_F(HostOverlaysTest, TheLeaderboardsShowThePlayersPlaceAndBestOnEveryBoard) {
    // Committed once, before the loop: the host must still hold the three values each time the
    // boards are opened again in another language.
    host.commitScore(12450);
    host.commitSectionLevel(4);
    host.commitExp(990);
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.name);
        speak(l);
        host.showAllRank();
        step(20);
        eng::Node* ranks = overlay(HostOverlays::kRanksName);
        ASSERT_NE(ranks, nullptr);
        EXPECT_TRUE(hasText(ranks, l.board));
        // The board field is the name of the row's widget, not a visible title, so it is the same
        // in all three languages.
        struct Row {
            const char* board;
            const char* place;
            const char* best;
        } rows[] = {{"score", "1", "12450"}, {"level", "1", "4"}, {"exp", "1", "990"}};
        for (const Row& r : rows) {
            SCOPED_TRACE(r.board);
            eng::Node* row = widget(ranks, r.board);
            ASSERT_NE(row, nullptr);
            auto* place = dynamic_cast<eng::ui::Text*>(row->getChildByName("place"));
            auto* best = dynamic_cast<eng::ui::Text*>(row->getChildByName("best"));
            ASSERT_NE(place, nullptr);
            ASSERT_NE(best, nullptr);
            EXPECT_EQ(place->getString(), r.place);
            EXPECT_EQ(best->getString(), r.best);
        }
        keep(std::string("host_ranks_") + l.name);
        // A touch beside the panel closes it.
        stepper.tap(eng::Vec2(20, 20));
        step(3);
        EXPECT_FALSE(host.isRankShown());
        EXPECT_EQ(overlay(HostOverlays::kRanksName), nullptr);
    }
}

// Nothing is committed here, so each row must still be present, with "-" as its place and "0" as
// its best.
TEST_F(HostOverlaysTest, ABoardThePlayerSentNothingToHasNoPlaceOnItYet) {
    host.showAllRank();
    step(20);
    eng::Node* ranks = overlay(HostOverlays::kRanksName);
    ASSERT_NE(ranks, nullptr);
    for (const char* board : {"score", "level", "exp"}) {
        eng::Node* row = widget(ranks, board);
        ASSERT_NE(row, nullptr) << board;
        EXPECT_EQ(dynamic_cast<eng::ui::Text*>(row->getChildByName("place"))->getString(), "-") << board;
        EXPECT_EQ(dynamic_cast<eng::ui::Text*>(row->getChildByName("best"))->getString(), "0") << board;
    }
}

}  // namespace

/*
 * Steps a DesktopHost on its own, with no scene running, and checks what it answers. Requests such
 * as adverts and videos only take effect as update() advances time, and their answers wait in the
 * host's entry queue until a test drains it. Leaderboards, quitting and log lines are checked
 * straight after the call instead. The log sink, the LC_ALL variable and LoginScene's host are
 * shared by the whole process, so a test that changes one puts it back or clears it before ending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "desktop/DesktopHost.h"
#include "engine/base/Log.h"
#include "game/data/swCsvMgr.h"
#include "game/host/LoginScene.h"

namespace {

// Waits below are counted in these steps: 60 make one second, 300 the five seconds of a video.
constexpr float kFrame = 1.0f / 60.0f;

struct LogLines {
    std::vector<std::string> lines;
    // The sink holds this object's address, so a LogLines must stay where it was built. Its end
    // clears the sink and does not bring back an earlier one, so two must not overlap.
    LogLines() { eng::setLogSink([this](const std::string& l) { lines.push_back(l); }); }
    ~LogLines() { eng::setLogSink(nullptr); }
};

// Steps the host n frames and returns what it posted meanwhile.
std::vector<HostEntryCall> step(DesktopHost& host, int frames) {
    std::vector<HostEntryCall> posted;
    // The queue is drained after every update, so entries come back in posting order and none is
    // left over for the next call.
    for (int i = 0; i < frames; ++i) {
        host.update(kFrame);
        for (const auto& c : host.entries().take()) posted.push_back(c);
    }
    return posted;
}

// Arguments left out must be 0 or false in the entry too, so a short call also checks that nothing
// extra was sent.
bool isEntry(const HostEntryCall& c, HostEntry e, int target = 0, int id = 0, bool shown = false) {
    return c.entry == e && c.target == target && c.id == id && c.shown == shown;
}

// LC_ALL outranks LANG and the other LC_ variables, so the machine's own settings cannot decide a
// case.
struct LocaleScope {
    std::string saved;
    bool had;
    explicit LocaleScope(const char* value) {
        const char* old = std::getenv("LC_ALL");
        had = old != nullptr;
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (had) saved = old;
        setenv("LC_ALL", value, 1);
    }
    ~LocaleScope() {
        if (had) setenv("LC_ALL", saved.c_str(), 1);
        else unsetenv("LC_ALL");
    }
};

TEST(DesktopHost, ChannelHidesTheAppWallAndTextsFollowTheLocale) {
    DesktopHost host;
    EXPECT_EQ(host.getChannel(), "desktop");
    EXPECT_EQ(host.getAppWallNum(), 0);

    swCsvLanguage table;
    table.SetData({"4", "name", "simplified", "default", "traditional"});
    // Bound once, before the cases change LC_ALL: the lookup has to read the locale at each
    // getByID.
    useDeviceLocale(table);
    LoginScene::setHost(&host);
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "simplified"}, {"zh_TW.UTF-8", "traditional"}, {"zh_HK", "traditional"},
        {"en_US.UTF-8", "default"},    {"fr_FR", "default"},             {"C", "default"},
    };
    for (const auto& [locale, text] : cases) {
        LocaleScope scope(locale);
        EXPECT_EQ(table.getByID(4), text) << locale;
    }
    {
        LocaleScope scope("zh_CN.UTF-8");
        EXPECT_EQ(host.getCurrentCountry(), "CN");
    }
    // The host is local to this test, so the pointer must not outlive it.
    LoginScene::setHost(nullptr);
}

TEST(DesktopHost, AdvertsAreAnsweredOnTheNextFrameAsNotShown) {
    DesktopHost host;
    host.showEnterfullAdv();
    host.showCountfullAdv(3, 1005);
    host.showCountfullAdv(2, 1);
    EXPECT_TRUE(host.entries().empty());
    auto posted = step(host, 1);
    // Stops here on a wrong count, as the lines below index into the vector.
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_TRUE(isEntry(posted[0], HostEntry::AdvShowCompelete, 1, 0, false));
    EXPECT_TRUE(isEntry(posted[1], HostEntry::AdvShowCompelete, 3, 1005, false));
    EXPECT_TRUE(isEntry(posted[2], HostEntry::AdvShowCompelete, 2, 1, false));
    EXPECT_TRUE(step(host, 5).empty());
}

TEST(DesktopHost, RewardedVideoIsReadyAfterOneSecondAndCompletesAfterFive) {
    DesktopHost host;
    EXPECT_FALSE(host.isVideoLoaded());
    host.loadVideoLoaded();
    EXPECT_TRUE(step(host, 59).empty());
    EXPECT_FALSE(host.isVideoLoaded());
    // Asked at frame 59: a restarted wait would leave frame 60 without its notice.
    host.loadVideoLoaded();  // asking again while loading does not restart the wait
    auto posted = step(host, 1);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(isEntry(posted[0], HostEntry::RewardedVideoAdvLoaded));
    EXPECT_TRUE(host.isVideoLoaded());
    host.loadVideoLoaded();  // already loaded: no second notice
    EXPECT_TRUE(step(host, 120).empty());

    host.showVideoAdv();
    EXPECT_TRUE(host.isVideoPlaying());
    EXPECT_FALSE(host.isVideoLoaded());  // a shown video is used up
    EXPECT_EQ(host.videoSecondsLeft(), 5);
    EXPECT_TRUE(step(host, 60).empty());
    EXPECT_EQ(host.videoSecondsLeft(), 4);
    EXPECT_TRUE(step(host, 239).empty());
    // After 60 + 239 = 299 frames a sixtieth of a second remains and still reads 1, so the count
    // rounds up; frame 300 completes the video.
    EXPECT_EQ(host.videoSecondsLeft(), 1);
    posted = step(host, 1);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(isEntry(posted[0], HostEntry::RewardedVideoComplete));
    EXPECT_FALSE(host.isVideoPlaying());
}

TEST(DesktopHost, ClosingTheVideoEarlyDoesNotComplete) {
    DesktopHost host;
    host.loadVideoLoaded();
    // Also drains the loaded notice, so the last check sees only what follows the close.
    step(host, 60);
    host.showVideoAdv();
    // 150 frames are 2.5 of the five seconds; the 400 stepped after closing go well past the
    // moment it would have completed.
    step(host, 150);
    host.closeVideo();
    EXPECT_FALSE(host.isVideoPlaying());
    EXPECT_TRUE(step(host, 400).empty());
}

TEST(DesktopHost, ShowingAVideoThatIsNotReadyLogsAndDoesNothing) {
    DesktopHost host;
    LogLines log;
    host.showVideoAdv();
    EXPECT_FALSE(host.isVideoPlaying());
    EXPECT_TRUE(step(host, 400).empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "[host] no rewarded video ready to show");
}

TEST(DesktopHost, LeaderboardsAreKeptAndShown) {
    DesktopHost host;
    host.commitScore(1200);
    host.commitExp(340);
    host.commitSectionLevel(12);
    // A lower score later leaves the best at 1200 but is still kept as the fourth submission.
    host.commitScore(900);
    EXPECT_FALSE(host.isRankShown());
    host.showAllRank();
    EXPECT_TRUE(host.isRankShown());
    EXPECT_EQ(host.best("score"), 1200);
    EXPECT_EQ(host.best("exp"), 340);
    EXPECT_EQ(host.best("level"), 12);
    EXPECT_EQ(host.best("nothing"), 0);
    ASSERT_EQ(host.submissions().size(), 4u);
    EXPECT_EQ(host.submissions()[3].board, "score");
    EXPECT_EQ(host.submissions()[3].value, 900);
}

TEST(DesktopHost, ExitAdvertEndsTheProgramAndLogsCarryThePrefix) {
    DesktopHost host;
    int quits = 0;
    host.setQuitHandler([&] { ++quits; });
    host.showExitAdv();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(host.isQuitRequested());
    // Starts listening only after the exit advert, so the count covers showlog alone.
    LogLines log;
    host.showlog("resumed");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "[host] resumed");
}

}  // namespace

// The host's own screens over a running scene, driven by real touches through the engine.
#include "desktop/HostOverlays.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/Text.h"

namespace {

// The host's screens over a scene are in HostOverlaysTest.cpp, on the shipped layouts.

}  // namespace

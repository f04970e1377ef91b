/*
 * Covers the outgoing direction: static calls on LoginScene land in a scripted host, and calls on
 * GameAnalytics land in a recording kit. Each double keeps a log that is compared whole, so a
 * missing, extra or reordered call fails the test. Host, log sink and kit are shared by the whole
 * process, so each test clears what it installed before the installed object goes away.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/host/LoginScene.h"
#include "game/host/RecordingAnalytics.h"
#include "game/host/ScriptedHost.h"

namespace {

// The sink's lambda captures this object's address, so the object has to stay where it is until
// the destructor takes the sink out.
struct LogLines {
    std::vector<std::string> lines;
    LogLines() { eng::setLogSink([this](const std::string& l) { lines.push_back(l); }); }
    ~LogLines() { eng::setLogSink(nullptr); }
};

TEST(HostCalls, ForwardToTheHostInOrderWithTheirAnswers) {
    ScriptedHost host;
    host.channel = "market";
    host.country = "TW";
    host.videoLoaded = true;
    host.appWallNum = 3;
    LoginScene::setHost(&host);
    EXPECT_EQ(LoginScene::getChannel(), "market");
    EXPECT_EQ(LoginScene::getCurrentCountry(), "TW");
    EXPECT_TRUE(LoginScene::isVideoLoaded());
    LoginScene::loadVideoLoaded();
    LoginScene::showVideoAdv();
    LoginScene::showlog("back in front");
    LoginScene::showEnterfullAdv();
    LoginScene::showExitAdv();
    LoginScene::showAppWall();
    EXPECT_EQ(LoginScene::getAppWallNum(), 3);
    LoginScene::commitScore(1200);
    LoginScene::commitExp(340);
    LoginScene::commitSectionLevel(12);
    LoginScene::showAllRank();
    LoginScene::setHost(nullptr);
    // Fields left out of a HostCall take their defaults, so {"commitScore", 1200} also demands a
    // second number of 0 and no text. showAppWall reaches the host under another name,
    // openAppWall.
    const std::vector<HostCall> expected = {
        {"getChannel"}, {"getCurrentCountry"}, {"isVideoLoaded"}, {"loadVideoLoaded"},
        {"showVideoAdv"}, {"showlog", 0, 0, "back in front"}, {"showEnterfullAdv"}, {"showExitAdv"},
        {"openAppWall"}, {"getAppWallNum"}, {"commitScore", 1200}, {"commitExp", 340},
        {"commitSectionLevel", 12}, {"showAllRank"},
    };
    EXPECT_EQ(host.calls, expected);
}

TEST(HostCalls, WithoutAHostEachCallLogsAndYieldsNothing) {
    LoginScene::setHost(nullptr);
    // Installed after the host is cleared, so index 0 belongs to getChannel and index 4 to
    // showVideoAdv.
    LogLines log;
    EXPECT_EQ(LoginScene::getChannel(), "");
    EXPECT_EQ(LoginScene::getCurrentCountry(), "");
    EXPECT_FALSE(LoginScene::isVideoLoaded());
    EXPECT_EQ(LoginScene::getAppWallNum(), 0);
    LoginScene::showVideoAdv();
    ASSERT_EQ(log.lines.size(), 5u);
    EXPECT_EQ(log.lines[0], "LoginScene::getChannel: no host to call");
    EXPECT_EQ(log.lines[4], "LoginScene::showVideoAdv: no host to call");
}

TEST(Analytics, CallsReachTheKitAndNoKitIsANoOp) {
    analytics::GameAnalytics::startLevel("ignored, no kit yet");
    {
        // Constructing the kit makes it the current one, and leaving the block unregisters it,
        // which the getKit check afterwards relies on.
        analytics::RecordingAnalytics kit;
        analytics::GameAnalytics::startLevel("level_1");
        analytics::GameAnalytics::finishLevel("level_1");
        analytics::GameAnalytics::failLevel("level_2");
        analytics::GameAnalytics::setUserLevel(1001);
        // A null label must be recorded exactly like the omitted one in the next call.
        analytics::GameAnalytics::event("passcount", nullptr);
        analytics::GameAnalytics::event("videofinish");
        analytics::GameAnalytics::event("custom", "with label");
        const std::vector<analytics::AnalyticsCall> expected = {
            {"startLevel", "level_1"}, {"finishLevel", "level_1"}, {"failLevel", "level_2"},
            {"setUserLevel", "", 1001},  {"event", "passcount"},    {"event", "videofinish"},
            {"event", "custom", 0, "with label"},
        };
        EXPECT_EQ(kit.calls, expected);
    }
    EXPECT_EQ(analytics::GameAnalytics::getKit(), nullptr);
}

}  // namespace

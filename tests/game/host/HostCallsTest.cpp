#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/host/LoginScene.h"
#include "game/host/RecordingAnalytics.h"
#include "game/host/ScriptedHost.h"

namespace {

struct LogLines {
    std::vector<std::string> lines;
    LogLines() { eng::setLogSink([this](const std::string& l) { lines.push_back(l); }); }
    ~LogLines() { eng::setLogSink(nullptr); }
};

TEST(HostCalls, ForwardToTheHostInOrderWithTheirAnswers) {
    ScriptedHost host;
    host.channel = "googleplay";
    host.country = "TW";
    host.videoLoaded = true;
    host.appWallNum = 3;
    LoginScene::setHost(&host);
    EXPECT_EQ(LoginScene::getYmengChannel(), "googleplay");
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
    const std::vector<HostCall> expected = {
        {"getYmengChannel"}, {"getCurrentCountry"}, {"isVideoLoaded"}, {"loadVideoLoaded"},
        {"showVideoAdv"}, {"showlog", 0, 0, "back in front"}, {"showEnterfullAdv"}, {"showExitAdv"},
        {"openAppWall"}, {"getAppWallNum"}, {"commitScore", 1200}, {"commitExp", 340},
        {"commitSectionLevel", 12}, {"showAllRank"},
    };
    EXPECT_EQ(host.calls, expected);
}

TEST(HostCalls, WithoutAHostEachCallLogsAndYieldsNothing) {
    LoginScene::setHost(nullptr);
    LogLines log;
    EXPECT_EQ(LoginScene::getYmengChannel(), "");
    EXPECT_EQ(LoginScene::getCurrentCountry(), "");
    EXPECT_FALSE(LoginScene::isVideoLoaded());
    EXPECT_EQ(LoginScene::getAppWallNum(), 0);
    LoginScene::showVideoAdv();
    ASSERT_EQ(log.lines.size(), 5u);
    EXPECT_EQ(log.lines[0], "LoginScene::getYmengChannel: no host to call");
    EXPECT_EQ(log.lines[4], "LoginScene::showVideoAdv: no host to call");
}

TEST(Analytics, CallsReachTheKitAndNoKitIsANoOp) {
    umeng::MobClickCpp::startLevel("ignored, no kit yet");
    {
        umeng::RecordingAnalytics kit;
        umeng::MobClickCpp::startLevel("level_1");
        umeng::MobClickCpp::finishLevel("level_1");
        umeng::MobClickCpp::failLevel("level_2");
        umeng::MobClickCpp::setUserLevel(1001);
        umeng::MobClickCpp::event("passcount", nullptr);
        umeng::MobClickCpp::event("videofinish");
        umeng::MobClickCpp::event("custom", "with label");
        const std::vector<umeng::AnalyticsCall> expected = {
            {"startLevel", "level_1"}, {"finishLevel", "level_1"}, {"failLevel", "level_2"},
            {"setUserLevel", "", 1001},  {"event", "passcount"},    {"event", "videofinish"},
            {"event", "custom", 0, "with label"},
        };
        EXPECT_EQ(kit.calls, expected);
    }
    EXPECT_EQ(umeng::MobClickCpp::getKit(), nullptr);
}

}  // namespace

// LoginScene's calls into the host.
#include "engine/base/Log.h"
#include "game/host/HostBridge.h"
#include "game/host/LoginScene.h"

// Both pointers are null until the setters run and are shared by every LoginScene and by the
// static calls, which work with no home screen built.
HostBridge* LoginScene::host_ = nullptr;
ScreenFactory* LoginScene::screens_ = nullptr;

void LoginScene::setHost(HostBridge* host) { host_ = host; }
HostBridge* LoginScene::getHost() { return host_; }
void LoginScene::setScreenFactory(ScreenFactory* factory) { screens_ = factory; }
ScreenFactory* LoginScene::getScreenFactory() { return screens_; }

namespace {
void noHost(const char* call) { eng::log("LoginScene::%s: no host to call", call); }
}  // namespace

std::string LoginScene::getChannel() {
    // The comma operator logs first and then yields the fallback value, which keeps the guard to
    // one statement.
    if (!host_) return noHost("getChannel"), std::string();
    return host_->getChannel();
}

std::string LoginScene::getCurrentCountry() {
    // The empty text differs from "CN", so without a host the simplified Chinese texts are not
    // picked by country.
    if (!host_) return noHost("getCurrentCountry"), std::string();
    return host_->getCurrentCountry();
}

bool LoginScene::isVideoLoaded() {
    if (!host_) return noHost("isVideoLoaded"), false;
    return host_->isVideoLoaded();
}

void LoginScene::loadVideoLoaded() {
    // noHost returns void, so a void function may return its call: log and leave in one statement.
    if (!host_) return noHost("loadVideoLoaded");
    host_->loadVideoLoaded();
}

void LoginScene::showVideoAdv() {
    if (!host_) return noHost("showVideoAdv");
    host_->showVideoAdv();
}

void LoginScene::showlog(const std::string& text) {
    if (!host_) return noHost("showlog");
    host_->showlog(text);
}

void LoginScene::showEnterfullAdv() {
    // Nothing comes back from this call itself; the host posts AdvShowCompelete(1, 0, shown), and
    // deliverHostEntries hands it on.
    if (!host_) return noHost("showEnterfullAdv");
    host_->showEnterfullAdv();
}

void LoginScene::showExitAdv() {
    if (!host_) return noHost("showExitAdv");
    host_->showExitAdv();
}

void LoginScene::showAppWall() {
    if (!host_) return noHost("showAppWall");
    // The host's method has another name, so a ScriptedHost records this call as "openAppWall".
    host_->openAppWall();
}

int LoginScene::getAppWallNum() {
    // Zero stands for no host as well as for a host that reports zero.
    if (!host_) return noHost("getAppWallNum"), 0;
    return host_->getAppWallNum();
}

void LoginScene::commitScore(int totalScore) {
    if (!host_) return noHost("commitScore");
    host_->commitScore(totalScore);
}

void LoginScene::commitSectionLevel(int passedLevels) {
    if (!host_) return noHost("commitSectionLevel");
    host_->commitSectionLevel(passedLevels);
}

void LoginScene::commitExp(int totalExp) {
    if (!host_) return noHost("commitExp");
    host_->commitExp(totalExp);
}

void LoginScene::showAllRank() {
    if (!host_) return noHost("showAllRank");
    host_->showAllRank();
}

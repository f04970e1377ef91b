#pragma once
// A host for tests: records every call in order and answers as the test sets it up. Adverts are
// answered only when the test says so (answerAdverts, or by posting to entries() itself).
#include <string>
#include <utility>
#include <vector>

#include "game/host/HostBridge.h"

struct HostCall {
    HostCall(std::string n, int a_ = 0, int b_ = 0, std::string t = {})
        : name(std::move(n)), a(a_), b(b_), text(std::move(t)) {}
    std::string name;  // the HostBridge method
    int a = 0, b = 0;  // its int arguments, in order
    std::string text;  // showlog's text
    bool operator==(const HostCall&) const = default;
};

class ScriptedHost : public HostBridge {
public:
    // --- answers --------------------------------------------------------------
    std::string channel = "desktop";
    std::string country;
    bool videoLoaded = false;
    int appWallNum = 0;
    // When set, showEnterfullAdv and showCountfullAdv post their AdvShowCompelete at once with
    // shown = advertShown.
    bool answerAdverts = false;
    bool advertShown = false;
    // False for a host that cannot end the program (a browser page).
    bool quits = true;

    // --- record ---------------------------------------------------------------
    std::vector<HostCall> calls;
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.name);
        return out;
    }

    std::string getChannel() override { return record("getChannel"), channel; }
    std::string getCurrentCountry() override { return record("getCurrentCountry"), country; }
    bool isVideoLoaded() override { return record("isVideoLoaded"), videoLoaded; }
    void loadVideoLoaded() override { record("loadVideoLoaded"); }
    void showVideoAdv() override { record("showVideoAdv"); }
    void showlog(const std::string& text) override { calls.push_back({"showlog", 0, 0, text}); }
    void showEnterfullAdv() override {
        record("showEnterfullAdv");
        if (answerAdverts) entries().postAdvShowCompelete(1, 0, advertShown);
    }
    void showCountfullAdv(int target, int id) override {
        record("showCountfullAdv", target, id);
        if (answerAdverts) entries().postAdvShowCompelete(target, id, advertShown);
    }
    bool canQuit() const override { return quits; }
    void showExitAdv() override { record("showExitAdv"); }
    void openAppWall() override { record("openAppWall"); }
    int getAppWallNum() override { return record("getAppWallNum"), appWallNum; }
    void commitScore(int v) override { record("commitScore", v); }
    void commitSectionLevel(int v) override { record("commitSectionLevel", v); }
    void commitExp(int v) override { record("commitExp", v); }
    void showAllRank() override { record("showAllRank"); }

private:
    void record(const char* name, int a = 0, int b = 0) { calls.push_back({name, a, b, {}}); }
};

#pragma once
// An analytics kit that keeps every call, for tests. Installs itself while it lives.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/host/GameAnalytics.h"

namespace analytics {

struct AnalyticsCall {
    AnalyticsCall(std::string c, std::string t = {}, int n = 0, std::optional<std::string> l = std::nullopt)
        : call(std::move(c)), text(std::move(t)), number(n), label(std::move(l)) {}
    std::string call;                  // "startLevel", "finishLevel", "failLevel", "setUserLevel", "event"
    std::string text;                  // the level name or the event id
    int number = 0;                    // setUserLevel's level
    std::optional<std::string> label;  // event label; empty when a null pointer was passed
    bool operator==(const AnalyticsCall&) const = default;
};

class RecordingAnalytics : public AnalyticsKit {
public:
    RecordingAnalytics() : previous_(GameAnalytics::getKit()) { GameAnalytics::setKit(this); }
    ~RecordingAnalytics() override { GameAnalytics::setKit(previous_); }
    RecordingAnalytics(const RecordingAnalytics&) = delete;
    RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;

    void startLevel(const char* level) override { calls.push_back({"startLevel", text(level)}); }
    void finishLevel(const char* level) override { calls.push_back({"finishLevel", text(level)}); }
    void failLevel(const char* level) override { calls.push_back({"failLevel", text(level)}); }
    void setUserLevel(int level) override { calls.push_back({"setUserLevel", {}, level}); }
    void event(const char* id, const char* label) override {
        AnalyticsCall c{"event", text(id)};
        if (label) c.label = label;
        calls.push_back(c);
    }

    std::vector<AnalyticsCall> calls;

private:
    static std::string text(const char* s) { return s ? s : ""; }
    AnalyticsKit* previous_;
};

}  // namespace analytics

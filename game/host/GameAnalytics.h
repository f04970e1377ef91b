#pragma once
// The analytics facade the game reports level progress and a few events to. Without a kit set,
// every call does nothing; tests set a RecordingAnalytics.
#include <string>

namespace analytics {

// What a build plugs in behind the facade.
class AnalyticsKit {
public:
    virtual ~AnalyticsKit() = default;
    virtual void startLevel(const char* level) = 0;
    virtual void finishLevel(const char* level) = 0;
    virtual void failLevel(const char* level) = 0;
    virtual void setUserLevel(int level) = 0;
    // label may be null.
    virtual void event(const char* id, const char* label) = 0;
};

class GameAnalytics {
public:
    static void startLevel(const char* level);
    static void finishLevel(const char* level);
    static void failLevel(const char* level);
    static void setUserLevel(int level);
    static void event(const char* id, const char* label = nullptr);

    // The kit that receives the calls; nullptr (the default) makes every call a no-op. Not owned.
    static void setKit(AnalyticsKit* kit);
    static AnalyticsKit* getKit();

private:
    static AnalyticsKit* kit_;
};

}  // namespace analytics

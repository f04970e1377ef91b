#pragma once
// What the screens that sit over or beside the home screen reach it through, and what it reaches
// them through, by the names they carry in the running scene.
#include <string>

// A screen whose header shows the lives and the gold ("LoginScene", "MainScene"); the shop and the
// reward popups refresh it after a purchase or a reward.
class HeaderView {
public:
    virtual ~HeaderView() = default;
    virtual void updataLove() = 0;
    virtual void updataGold() = 0;
};

// The lives refill clock, kept by the home screen. The home screen stands still while the level
// select covers it, so the level select drives the clock once a second instead; each tick refills
// and stores as the home screen's own would, and tells a "MainScene" that is running.
class LivesClock {
public:
    virtual ~LivesClock() = default;
    virtual void tickLives(float dt) = 0;
};

// "MainScene": the home screen's tick writes its lives and countdown there.
class LivesTimerView {
public:
    virtual ~LivesTimerView() = default;
    virtual void updataLove() = 0;
    // The countdown text while lives are not full.
    virtual void updataLoveTimes(const std::string& text) = 0;
};

// The home screen at the bottom of the scene stack, or null when it is not there (a level opened
// directly).
LivesClock* findLivesClock();

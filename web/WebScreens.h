#pragma once
// The game's screens on a page: a level whose paths and track pictures are still downloading opens
// behind a short wait (a scene of its own that the page marks with its sign), then as itself.
#include <functional>

#include "game/app/GameScreens.h"

class WebScreens : public GameScreens {
public:
    // Whether every file the level needs is here; false starts their download.
    using LevelFilesReady = std::function<bool(int levelId)>;
    explicit WebScreens(LevelFilesReady ready) : ready_(std::move(ready)) {}
    // A level reached through the screens (it teaches a new player).
    eng::Scene* createLevelScene(int levelId) override { return open(levelId, true); }
    // Its pictures decode ahead only once its files are here (asking starts their download): a
    // file read before it arrives is a missing one.
    void prepareLevel(int levelId) override {
        if (!ready_ || ready_(levelId)) GameScreens::prepareLevel(levelId);
    }
    // A level opened straight from the address, as the desktop's --level opens one: no lessons.
    eng::Scene* createDirectLevelScene(int levelId) { return open(levelId, false); }
    // The level's scene now.
    eng::Scene* createReadyLevelScene(int levelId, bool throughScreens);

private:
    eng::Scene* open(int levelId, bool throughScreens);
    LevelFilesReady ready_;
};

// The name of the scene that waits for a level's files.
inline constexpr const char* kLevelWaitName = "LevelWait";

#pragma once
// The screens the host's answers open. The home and level-select screens are not in the game yet:
// asking for them logs a line and opens nothing; a level opens as its own scene.
#include "game/host/ScreenNavigation.h"

class GameScreens : public ScreenFactory {
public:
    eng::Scene* createHomeScene() override;
    eng::Scene* createLevelSelectScene() override;
    eng::Scene* createLevelScene(int levelId) override;
    eng::Node* createGiftDialog() override;
};

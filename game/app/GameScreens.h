#pragma once
// The screens the host's answers open: the home screen, the level select, a level, the gift boxes.
#include "game/host/ScreenNavigation.h"

class GameScreens : public ScreenFactory {
public:
    eng::Scene* createHomeScene() override;
    eng::Scene* createLevelSelectScene() override;
    eng::Scene* createLevelScene(int levelId) override;
    void prepareLevel(int levelId) override;
    eng::Node* createGiftDialog() override;
    // A level left through "levels" goes back down to the level select it was opened from instead
    // of stacking another one over it; without one beneath, it goes through the home screen.
    bool returnToLevelSelect() override;
    eng::Node* createSlotDialog(int prize, int levelId, int score, int exp, int gold) override;
    eng::Node* createAchCompleteDialog(int id) override;
};

#pragma once
// The shipped runtime tree made ready for headless play: asset root, sheet key, a 1280 x 720 view,
// the level media and the tables. Shared by the autoplay program, its test and its benchmark.
#include <cstdint>
#include <string>
#include <vector>

class GameScene;

// False with a reason when the tree lacks what a level needs.
bool prepareShippedLevels(const std::string& assetRoot, std::string& error);
// The automatic player plays without the help a failing player gets (PlayerInfo::getRetryHelp);
// after prepareShippedLevels, PlayerInfo::setRetryHelp(true, false) turns it on.
// Ends the running scenes (the loaded media stay), reseeds the game's random engine and runs the level as the scene;
// null when the level cannot be built.
GameScene* openShippedLevel(int levelId, std::uint32_t seed);
// Ids of the level table, in id order.
std::vector<int> shippedLevelIds();

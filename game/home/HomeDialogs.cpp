#include "game/home/HomeDialogs.h"

#include "engine/base/Log.h"
#include "game/home/SignDialog.h"

namespace homedialogs {

eng::Node* createHelp() {
    eng::log("LoginScene: the help pages are not in the game yet");
    return nullptr;
}

eng::Node* createSettings() {
    eng::log("LoginScene: the settings are not in the game yet");
    return nullptr;
}

eng::Node* createAchievements() {
    eng::log("LoginScene: the achievements are not in the game yet");
    return nullptr;
}

eng::Node* createSign(int day) { return SignDialog::create(day); }

}  // namespace homedialogs

/*
 * Makes the popups the home screen opens and returns each as a plain node, not yet attached, so
 * the caller must add it to a scene.
 */
#include "game/home/HomeDialogs.h"

#include "engine/base/Log.h"
#include "game/home/AchievementDialog.h"
#include "game/home/SignDialog.h"
#include "game/screens/HelpLayer.h"
#include "game/screens/SettingLayer.h"

namespace homedialogs {

eng::Node* createHelp() { return HelpLayer::create(); }

eng::Node* createSettings() { return SettingLayer::create(); }

eng::Node* createAchievements() { return AchievementDialog::create(); }

eng::Node* createSign(int day) { return SignDialog::create(day); }

}  // namespace homedialogs

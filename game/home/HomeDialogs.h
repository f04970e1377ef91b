#pragma once
// The popups the home screen opens from its buttons, made in one place. A popup that is not in
// the game yet logs one line and opens nothing.
namespace eng {
class Node;
}

namespace homedialogs {
eng::Node* createHelp();          // "help": HelpLayer
eng::Node* createSettings();      // "music": SettingLayer
eng::Node* createAchievements();  // "btn_achieve": AchievementDialog
eng::Node* createSign(int day);   // on entry: SignDialog with today's day of the cycle
}  // namespace homedialogs

#include "game/popup/PopupStyle.h"

namespace popups {
using O = PopupStyle::Opening;
// name, layout, panel, picture, mask fade, mask opacity, mask closes, opening, slide time, lift,
// mask name, mask fades on close
const PopupStyle kBuyDialog{"BuyDialog", "Ui/BuyDialog.csb", "back", "temp/pause_back.png", 0.2f, 180, false,
                            O::Scale, 0, 0, "", false};
// The level-up plate arrives in one frame, a little above the centre, its mask dark from the first.
const PopupStyle kLevelUpDialog{"LevelUpDialog", "Ui/levelup.csb", "back", "temp/shengji.png", 0.0f, 210, true,
                                O::Slide, 0.0f, 50, "lay", true};
const PopupStyle kWinDialog{"WinDialog", "Ui/UIGamewin_1.csb", "back", "temp/win_back.png", 0.2f, 180, false,
                            O::Slide, 0.3f, 0, "lay", true};
const PopupStyle kGameOverLayer{"GameOverLayer", "Ui/UIGameover_1.csb", "back", "temp/win_back.png", 0.2f, 180,
                                false, O::Slide, 0.3f, 0, "lay", true};
// The pause overlay keeps no name of its own: the level layer names it "pause".
const PopupStyle kGamePauseLayer{"", "Ui/UIPause_1.csb", "back", "temp/pause_back.png", 0.1f, 150, false, O::None,
                                 0, 0, "", false};
const PopupStyle kResurrection{"Resurrection", "Ui/Resurrection.csb", "bg", "temp/win_back.png", 0.2f, 180, false,
                               O::Scale, 0, 0, "", false};
// Settings and help open and close with their panel.
const PopupStyle kSettingLayer{"SettingLayer", "Ui/setting.csb", "back", "temp/Setting.png", 0.2f, 180, false,
                               O::Scale, 0, 0, "", false, true};
const PopupStyle kHelpLayer{"HelpLayer", "Ui/help_1.csb", "back", "temp/helpback.png", 0.2f, 180, false, O::Scale,
                            0, 0, "", false, true};
const PopupStyle kSignDialog{"SignDialog", "Ui/SignDialog.csb", "back", "temp/achievbox.png", 0.1f, 180, false,
                             O::Scale, 0, 0, "", false};
// The dimmed area around the achievements list closes it.
const PopupStyle kAchievementDialog{"AchievementDialog", "Ui/AchievementDialog.csb", "back", "temp/achievbox.png", 0.1f,
                                    180, true, O::Scale, 0, 0, "", false};
const PopupStyle kGiftDialog{"GiftDialog", "Ui/GiftDialog.csb", "back", "temp/giftbox.png", 0.2f, 180, false,
                             O::Scale, 0, 0, "", false};
const PopupStyle kSlotDialog{"SlotDialog", "Ui/SlotDialog.csb", "back", "temp/stagerewardbox.png", 0.1f, 180, false,
                             O::Scale, 0, 0, "", false};
// The quit question: a touch beside it keeps the game going, as "Stay" does.
const PopupStyle kQuitDialog{"QuitDialog", "Ui/QuitDialog.csb", "back", "temp/question_back.png", 0.1f, 180, true,
                             O::Scale, 0, 0, "", false};
}  // namespace popups

/*
 * Decides what the back key does to the popups standing in the running scene. Each table is built
 * once, on its first call, and handed out by reference; handleBackKey walks the one it is given
 * from the top and stops at the first name it finds, so the order of rows is their priority. A row
 * either closes its popup through Closable or just uses up the key.
 */
#include "game/popup/BackKey.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/popup/PopupFrame.h"

namespace backkey {
const BackKeyTable& levelInPlay() {
    static const BackKeyTable table{
        {"SlotDialog", BackKeyAction::Ignore},   {"WinDialog", BackKeyAction::Ignore},
        {"GameOverLayer", BackKeyAction::Ignore}, {"HelpLayer", BackKeyAction::Close},
        {"SettingLayer", BackKeyAction::Close},  {"BuyDialog", BackKeyAction::Close},
    };
    return table;
}

const BackKeyTable& homeScreen() {
    static const BackKeyTable table{
        {"SlotDialog", BackKeyAction::Close},    {"WinDialog", BackKeyAction::Close},
        {"SignDialog", BackKeyAction::Ignore},   {"GiftDialog", BackKeyAction::Close},
        {"GameOverLayer", BackKeyAction::Close}, {"HelpLayer", BackKeyAction::Close},
        {"SettingLayer", BackKeyAction::Close},  {"BuyDialog", BackKeyAction::Close},
        {"AchievementDialog", BackKeyAction::Close}, {"QuitDialog", BackKeyAction::Close},
    };
    return table;
}
const BackKeyTable& levelSelect() {
    static const BackKeyTable table{{"BuyDialog", BackKeyAction::Close}};
    return table;
}
}  // namespace backkey

bool handleBackKey(const BackKeyTable& table) {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running) return false;
    for (const BackKeyEntry& entry : table) {
        eng::Node* found = running->getChildByName(entry.name);
        if (!found) continue;
        if (entry.action == BackKeyAction::Close) {
            // A popup can be closed only through Closable; a node without it stays open, a log
            // line names it, and the key still counts as handled.
            if (auto* popup = dynamic_cast<Closable*>(found))
                popup->animationClose();
            else
                eng::log("back key: \"%s\" cannot be closed", entry.name);
        }
        return true;
    }
    return false;
}

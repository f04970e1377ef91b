// The player's options beyond the volumes: symbols on the balls for colour-blind players, the
// warning when a chain nears its end, the limits that keep the sound from clipping, and play with
// the keys of a desktop. Read once from the store: every new ball asks. Like the
// volumes, a change can hold for this run only (keep false) or be stored.
#include "engine/platform/KeyValueStore.h"
#include "game/profile/PlayerInfo.h"

bool PlayerInfo::getColourSymbols() {
    if (colourSymbols_ < 0) colourSymbols_ = store().getBoolForKey(kColourSymbolsKey, false) ? 1 : 0;
    return colourSymbols_ == 1;
}

void PlayerInfo::setColourSymbols(bool on, bool keep) {
    colourSymbols_ = on ? 1 : 0;
    if (keep) store().setBoolForKey(kColourSymbolsKey, on);
}

bool PlayerInfo::getDangerWarning() {
    if (dangerWarning_ < 0) dangerWarning_ = store().getBoolForKey(kDangerWarningKey, true) ? 1 : 0;
    return dangerWarning_ == 1;
}

void PlayerInfo::setDangerWarning(bool on, bool keep) {
    dangerWarning_ = on ? 1 : 0;
    if (keep) store().setBoolForKey(kDangerWarningKey, on);
}

bool PlayerInfo::getSoundLimit() {
    if (soundLimit_ < 0) soundLimit_ = store().getBoolForKey(kSoundLimitKey, true) ? 1 : 0;
    return soundLimit_ == 1;
}

void PlayerInfo::setSoundLimit(bool on) {
    soundLimit_ = on ? 1 : 0;
    store().setBoolForKey(kSoundLimitKey, on);
}

bool PlayerInfo::getKeyboardPlay() {
    if (keyboardPlay_ < 0) keyboardPlay_ = store().getBoolForKey(kKeyboardPlayKey, true) ? 1 : 0;
    return keyboardPlay_ == 1;
}

void PlayerInfo::setKeyboardPlay(bool on) {
    keyboardPlay_ = on ? 1 : 0;
    store().setBoolForKey(kKeyboardPlayKey, on);
}

bool PlayerInfo::getRetryHelp() {
    if (retryHelp_ < 0) retryHelp_ = store().getBoolForKey(kRetryHelpKey, true) ? 1 : 0;
    return retryHelp_ == 1;
}

void PlayerInfo::setRetryHelp(bool on, bool keep) {
    retryHelp_ = on ? 1 : 0;
    if (keep) store().setBoolForKey(kRetryHelpKey, on);
}

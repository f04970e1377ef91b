/*
 * Builds the settings popup from its layout and ties two volume sliders and four switches to the
 * player's profile. Opening copies the profile's values into the widgets and the switch members.
 * From then on a slider move or a tap on three of the switches goes straight to PlayerInfo with
 * false as the last argument, while the progression switch only changes its member. The close
 * button passes every value on once more, this time with true to keep it, and then starts the
 * closing of the frame.
 */
#include "game/screens/SettingLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/swCsvMgr.h"
#include "game/popup/PopupButtons.h"
#include "game/profile/PlayerInfo.h"
#include "game/screens/ScreenTexts.h"
#include "game/sound/SoundManager.h"

namespace {
// The slider shows whole percent: a stored 0.375 opens at 37.
int percentOf(float volume) { return static_cast<int>(volume * 100); }

// The cast gives null for a widget that is no Button, and the picture is then left alone, so a
// layout without this switch does no harm here.
void showSwitch(eng::Node* root, const char* name, bool on) {
    if (auto* button = dynamic_cast<eng::ui::Button*>(seek(root, name)))
        button->loadTextureNormal(on ? "set_switch_on.png" : "set_switch_off.png", eng::ui::Widget::TextureResType::PLIST);
}
}  // namespace

SettingLayer* SettingLayer::create() { return eng::createAutoreleased<SettingLayer>(); }

// Fails when the base node or the popup's layout can't be opened. The frame has to be open before
// anything else, as every widget is looked up under its root.
bool SettingLayer::init() {
    if (!Node::init()) return false;
    if (!frame_.open(this, popups::kSettingLayer)) return false;
    eng::Node* root = frame_.root;
    screentexts::fill(root, "title", screentexts::kSettingTitle);
    screentexts::fill(root, "musictext", screentexts::kSettingMusic);
    screentexts::fill(root, "effecttext", screentexts::kSettingEffect);
    screentexts::fill(root, "symboltext", screentexts::kSettingSymbols);
    screentexts::fill(root, "dangertext", screentexts::kSettingDanger);
    screentexts::fill(root, "progressiontext", screentexts::kSettingProgression);
    screentexts::fill(root, "progressionnote", screentexts::kSettingProgressionNote);
    screentexts::fill(root, "retryhelptext", screentexts::kSettingRetryHelp);

    // The close button sounds its click on release, as it also keeps the volumes.
    wireButton(seek(root, "close"), [this] { closeBtnClick(this); }, false);

    PlayerInfo* player = PlayerInfo::getInstance();
    backSound_ = dynamic_cast<eng::ui::Slider*>(seek(root, "backsound"));
    // A layout without this slider leaves the pointer null, which the listener and the close
    // button check for. The percent is set before the listener is added, so showing the stored
    // volume can't call backVolumeListener.
    if (backSound_) {
        backSound_->setTouchEnabled(true);
        backSound_->setPercent(percentOf(player->getBackMusicVolume()));
        backSound_->addEventListener([this](eng::Ref* s, eng::ui::Slider::EventType e) { backVolumeListener(s, e); });
    }
    effectSound_ = dynamic_cast<eng::ui::Slider*>(seek(root, "effectsound"));
    if (effectSound_) {
        effectSound_->setTouchEnabled(true);
        effectSound_->setPercent(percentOf(player->getEffectMusicVolume()));
        effectSound_->addEventListener(
            [this](eng::Ref* s, eng::ui::Slider::EventType e) { effectVolumeListener(s, e); });
    }

    // The members hold the state of the switches, and the pictures only follow them. They are
    // loaded before the buttons are wired, so the first tap flips the stored value and not the
    // member's default.
    symbols_ = player->getColourSymbols();
    danger_ = player->getDangerWarning();
    showSwitch(root, "symbols", symbols_);
    showSwitch(root, "danger", danger_);
    wireButton(seek(root, "symbols"), [this] { symbolsSwitchClick(this); });
    wireButton(seek(root, "danger"), [this] { dangerSwitchClick(this); });
    retryHelp_ = player->getRetryHelp();
    showSwitch(root, "retryhelp", retryHelp_);
    wireButton(seek(root, "retryhelp"), [this] { retryHelpSwitchClick(this); });
    progression_ = player->getProgression();
    showSwitch(root, "progression", progression_);
    wireButton(seek(root, "progression"), [this] { progressionSwitchClick(this); });
    return true;
}

void SettingLayer::symbolsSwitchClick(eng::Ref*) {
    symbols_ = !symbols_;
    PlayerInfo::getInstance()->setColourSymbols(symbols_, false);
    showSwitch(frame_.root, "symbols", symbols_);
}

void SettingLayer::dangerSwitchClick(eng::Ref*) {
    danger_ = !danger_;
    PlayerInfo::getInstance()->setDangerWarning(danger_, false);
    showSwitch(frame_.root, "danger", danger_);
}

void SettingLayer::retryHelpSwitchClick(eng::Ref*) {
    retryHelp_ = !retryHelp_;
    PlayerInfo::getInstance()->setRetryHelp(retryHelp_, false);
    showSwitch(frame_.root, "retryhelp", retryHelp_);
}

// Unlike the other switches, nothing reaches PlayerInfo here: the new value waits in progression_
// until closeBtnClick hands it over, so closing another way drops it.
void SettingLayer::progressionSwitchClick(eng::Ref*) {
    progression_ = !progression_;
    showSwitch(frame_.root, "progression", progression_);
}

// Turns whole percent back into a 0 to 1 volume, so 40 on the slider becomes 0.4. Other slider
// events are ignored.
void SettingLayer::backVolumeListener(eng::Ref*, eng::ui::Slider::EventType event) {
    if (event != eng::ui::Slider::EventType::ON_PERCENTAGE_CHANGED || !backSound_) return;
    PlayerInfo::getInstance()->setBackMusicVolume(backSound_->getPercent() / 100.0f, false);
}

void SettingLayer::effectVolumeListener(eng::Ref*, eng::ui::Slider::EventType event) {
    if (event != eng::ui::Slider::EventType::ON_PERCENTAGE_CHANGED || !effectSound_) return;
    PlayerInfo::getInstance()->setEffectMusicVolume(effectSound_->getPercent() / 100.0f, false);
}

void SettingLayer::closeBtnClick(eng::Ref*) {
    // A further tap while the popup is closing neither repeats the click sound nor stores the
    // values again.
    if (frame_.isClosing()) return;
    SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
    PlayerInfo* player = PlayerInfo::getInstance();
    // A missing slider has no value to give, so that volume stays as the profile has it.
    if (backSound_) player->setBackMusicVolume(backSound_->getPercent() / 100.0f, true);
    if (effectSound_) player->setEffectMusicVolume(effectSound_->getPercent() / 100.0f, true);
    player->setColourSymbols(symbols_, true);
    player->setDangerWarning(danger_, true);
    player->setRetryHelp(retryHelp_, true);
    player->setProgression(progression_);
    animationClose();
}

// Stores nothing itself, so whatever is to be kept must be handed to PlayerInfo before this call,
// as closeBtnClick does.
void SettingLayer::animationClose() { frame_.close(); }

void SettingLayer::animationCloseFun(eng::Node*) { removeFromParent(); }

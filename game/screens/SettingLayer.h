#pragma once
// The settings popup: a music slider and an effect slider, and switches for the colour symbols,
// the danger warning and levels one by one. Every change holds at once; only the close button keeps
// them, the back key just closes.
#include "engine/scene/Node.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"
#include "game/popup/PopupFrame.h"

class SettingLayer : public eng::Node, public Closable {
public:
    static SettingLayer* create();
    bool init() override;

    void backVolumeListener(eng::Ref* sender, eng::ui::Slider::EventType event);
    void effectVolumeListener(eng::Ref* sender, eng::ui::Slider::EventType event);
    void closeBtnClick(eng::Ref* sender);
    void symbolsSwitchClick(eng::Ref* sender);
    void dangerSwitchClick(eng::Ref* sender);
    void retryHelpSwitchClick(eng::Ref* sender);
    // Levels one by one: kept by the close button like the rest, read at the next start.
    void progressionSwitchClick(eng::Ref* sender);
    void animationClose() override;
    void animationCloseFun(eng::Node* node);

    eng::Node* layoutRoot() const { return frame_.root; }
    eng::ui::Widget* panel() const { return frame_.panel; }
    eng::ui::Slider* backSound() const { return backSound_; }
    eng::ui::Slider* effectSound() const { return effectSound_; }
    bool symbolsOn() const { return symbols_; }
    bool dangerOn() const { return danger_; }
    bool retryHelpOn() const { return retryHelp_; }
    bool progressionOn() const { return progression_; }

protected:
    SettingLayer() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    PopupFrame frame_;
    eng::ui::Slider* backSound_ = nullptr;
    eng::ui::Slider* effectSound_ = nullptr;
    bool symbols_ = false;
    bool danger_ = true;
    bool retryHelp_ = true;
    bool progression_ = false;
};

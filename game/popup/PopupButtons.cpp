/*
 * Gives popup buttons their release action and switches them between live and dim. Both functions
 * accept a missing button, so a name lookup's result can be passed in unchecked.
 */
#include "game/popup/PopupButtons.h"

#include "engine/ui/Widget.h"
#include "game/sound/SoundManager.h"

bool wireButton(eng::ui::Widget* button, std::function<void()> onRelease, bool clickOnDown) {
    if (!button) return false;
    // The listener keeps its own copy of onRelease.
    button->addTouchEventListener([onRelease, clickOnDown](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::BEGAN && clickOnDown)
            SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
        else if (type == eng::ui::Widget::TouchEventType::ENDED && onRelease)
            onRelease();
    });
    return true;
}

void setButtonLive(eng::ui::Widget* button, bool live) {
    if (!button) return;
    button->setTouchEnabled(live);
    button->setBright(live);
}

#pragma once
// A button of a popup: the click sound when the touch goes down on it, the action when the touch
// is released on it.
#include <functional>

namespace eng::ui {
class Widget;
}

// Returns false (and wires nothing) when the button is missing.
bool wireButton(eng::ui::Widget* button, std::function<void()> onRelease, bool clickOnDown = true);
// Dim and untouchable, or bright and touchable.
void setButtonLive(eng::ui::Widget* button, bool live);

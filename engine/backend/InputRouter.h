#pragma once
// Hands a window's or a page's events to the engine: touches and keys to the director's input queue in
// design points, trips to the background and back to the application's lifecycle.
#include "engine/backend/InputEvent.h"

namespace eng {

class AppLifecycle;
class Director;

// A new window size refits the running scene (Director::resizeFrame). Returns false for the events
// the host itself must act on (Quit).
bool routeInput(const InputEvent& event, Director& director, AppLifecycle* lifecycle);

}  // namespace eng

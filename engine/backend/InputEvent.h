#pragma once
// What a platform's window or page hands the engine: touches, keys and the window's own changes, in
// output pixels. Every backend makes these; InputRouter hands them on.
#include "engine/base/Geometry.h"

namespace eng {

struct InputEvent {
    enum class Kind {
        TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased, Resized, Quit,
        EnterBackground, EnterForeground,  // focus lost or minimised; focus back or restored
        PointerMoved,                      // the mouse moved with no button down
        Moved,                             // the window was moved (its size has its own Resized)
    };
    Kind kind = Kind::Quit;
    int id = 0;     // touch id: 0 for the mouse, fingers from 1
    Vec2 pixel;     // output pixels, origin top-left (touches)
    int keyCode = 0;  // 6 for back (Escape, Backspace or the back button), else the key's own code
};

}  // namespace eng

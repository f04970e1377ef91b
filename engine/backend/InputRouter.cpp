/*
 * Turns one window event into at most one queued touch or key, one lifecycle call or one resize of
 * the director. Positions are converted from frame pixels to design points first, and the pointer
 * is moved before the touch is queued. The result tells the host whether the event was dealt with
 * here.
 */
#include "engine/backend/InputRouter.h"

#include "engine/platform/AppLifecycle.h"
#include "engine/scene/Director.h"

namespace eng {

bool routeInput(const InputEvent& e, Director& d, AppLifecycle* lifecycle) {
    using K = InputEvent::Kind;
    Vec2 p = d.convertFrameToDesign(e.pixel);
    // A touch with id 1 is queued without moving the pointer; a cancelled touch leaves it in place
    // too.
    const bool mouse = e.id == 0 && (e.kind == K::TouchBegan || e.kind == K::TouchMoved || e.kind == K::TouchEnded);
    if (mouse || e.kind == K::PointerMoved) d.setPointerLocation(p);
    switch (e.kind) {
        case K::PointerMoved: return true;
        case K::Moved: return false;  // the host keeps the window's place
        case K::TouchBegan: d.queueTouchBegan(e.id, p); return true;
        case K::TouchMoved: d.queueTouchMoved(e.id, p); return true;
        case K::TouchEnded: d.queueTouchEnded(e.id, p); return true;
        case K::TouchCancelled: d.queueTouchCancelled(e.id, p); return true;
        case K::KeyPressed: d.queueKeyPressed(e.keyCode); return true;
        case K::KeyReleased: d.queueKeyReleased(e.keyCode); return true;
        case K::EnterBackground:
            if (lifecycle) lifecycle->enterBackground();
            return true;
        case K::EnterForeground:
            if (lifecycle) lifecycle->enterForeground();
            return true;
        // Here pixel carries the new size, so it goes in raw, not as p.
        case K::Resized:
            // The running scene keeps its layout and is fitted whole into the new window.
            d.resizeFrame(e.pixel.x, e.pixel.y);
            return true;
        case K::Quit: return false;
    }
    return false;
}

}  // namespace eng

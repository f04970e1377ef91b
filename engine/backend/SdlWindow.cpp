/*
 * Opens an SDL window with a renderer, remembers its windowed placement across fullscreen, and
 * turns SDL's event queue into InputEvents. Creation goes in a fixed order: video subsystem,
 * window, optional fullscreen, SDL renderer, then the SdlRenderer that wraps it. A window that
 * cannot be finished comes back as nullptr, and the destructor frees whatever part was made. Mouse
 * and finger positions both leave in output pixels, measured through renderer_, so pollEvents
 * needs a window that create has finished.
 */
#include "engine/backend/SdlWindow.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

// x and y keep their kCentred default, and the window starts windowed.
std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int w, int h) {
    WindowPlacement centred;
    centred.width = w;
    centred.height = h;
    return create(title, centred);
}

std::vector<WindowPlacement> SdlWindow::displayAreas() {
    std::vector<WindowPlacement> areas;
    // Video is started on demand, so the displays can be listed before a window exists. A failure
    // gives an empty list.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return areas;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        // The usable bounds come first and the full bounds stand in when SDL cannot tell them. A
        // display that gives neither is skipped, so an index into the list need not be SDL's
        // display index.
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        areas.push_back({r.x, r.y, r.w, r.h, false});
    }
    return areas;
}

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, const WindowPlacement& place) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("Window: no video: %s", SDL_GetError());
        return nullptr;
    }
    // With this hint Android's back button arrives as a key event, which pollEvents handles,
    // instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SDL reads this hint when a texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The constructor is private, which rules out make_unique. From here on each early return runs
    // the destructor on what exists so far.
    std::unique_ptr<SdlWindow> win(new SdlWindow());
    const int w = place.width, h = place.height;
    // place.x and place.y go to SDL_CreateWindow untranslated, so our constant must have SDL's
    // value.
    static_assert(WindowPlacement::kCentred == SDL_WINDOWPOS_CENTERED, "the centred place is SDL's");
    win->window_ = SDL_CreateWindow(title.c_str(), place.x, place.y, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    win->windowed_ = place;
    win->windowed_.fullscreen = false;
    // The window opens windowed first, so that toggleFullscreen can read its real position. That
    // replaces a kCentred in windowed_ with coordinates the window can return to.
    if (win->window_ && place.fullscreen) win->toggleFullscreen();
    if (!win->window_) {
        log("Window: cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    // The game paces itself on its own fixed clock, never by vsync.
    win->sdlRenderer_ = SDL_CreateRenderer(win->window_, -1, SDL_RENDERER_ACCELERATED);
    if (win->sdlRenderer_) {
        win->accelerated_ = true;
    } else {
        log("Window: no accelerated renderer (%s), drawing in software", SDL_GetError());
        win->sdlRenderer_ = SDL_CreateRenderer(win->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!win->sdlRenderer_) {
        log("Window: no renderer at all: %s", SDL_GetError());
        return nullptr;
    }
    // What SDL reports about the renderer it made overrides the value assumed above.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(win->sdlRenderer_, &info) == 0) {
        win->rendererName_ = info.name;
        win->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    }
    // The wrapper works on the same SDL renderer, but this class destroys it; see the destructor
    // for the order.
    win->renderer_ = std::make_unique<SdlRenderer>(win->sdlRenderer_);
    // The window's renderer is the only one for the whole run: pixels uploaded need not stay.
    win->renderer_->setReleasePixelsAfterUpload(true);
    return win;
}

// SDL's desktop-fullscreen flag includes the bit of plain fullscreen, so testing for a non-zero
// result accepts both kinds.
bool SdlWindow::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// While fullscreen SDL would report the display's size, so the remembered windowed_ is returned
// with only the flag changed.
WindowPlacement SdlWindow::getPlacement() const {
    if (!window_) return windowed_;
    if (isFullscreen()) {
        WindowPlacement p = windowed_;
        p.fullscreen = true;
        return p;
    }
    WindowPlacement p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    return p;
}

void SdlWindow::toggleFullscreen() {
    if (!window_) return;
    if (isFullscreen()) {
        // Fullscreen is left first, and then the remembered size and position are applied to the
        // ordinary window.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        return;
    }
    // This must be read before the switch, as afterwards the windowed size and position can no
    // longer be asked for.
    windowed_ = getPlacement();
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        log("Window: no fullscreen: %s", SDL_GetError());
}

SdlWindow::~SdlWindow() {
    // Destroying the SDL renderer also frees its textures, so the wrapper has to let go first:
    // renderer_ itself is destroyed only after this body ends. The window goes last because the
    // renderer draws into it. Each pointer may be null after a failed create.
    if (renderer_) renderer_->detach();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
}

// SDL gives mouse positions in window points, which are fewer than the pixels on a high-DPI
// display. With a window of 800 by 600 points and an output of 1600 by 1200 pixels, (100, 50)
// becomes (200, 100). A zero window size gives a factor of 1 instead of a division by zero.
Vec2 SdlWindow::toPixels(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = ww > 0 ? float(getPixelsWide()) / ww : 1, sy = wh > 0 ? float(getPixelsHigh()) / wh : 1;
    return {x * sx, y * sy};
}

// Maps SDL's finger numbers to small touch ids from 1 up, reusing slots marked -1. Fingers 70 and
// 71 get ids 1 and 2; when 70 lifts, its slot is freed and a new finger 72 gets id 1, while 71
// keeps 2. An id therefore stays the same for as long as its finger is down.
int SdlWindow::fingerId(long long sdlFinger) {
    auto it = std::find(fingers_.begin(), fingers_.end(), sdlFinger);
    if (it != fingers_.end()) return int(it - fingers_.begin()) + 1;
    auto freeSlot = std::find(fingers_.begin(), fingers_.end(), -1);
    if (freeSlot != fingers_.end()) {
        *freeSlot = sdlFinger;
        return int(freeSlot - fingers_.begin()) + 1;
    }
    fingers_.push_back(sdlFinger);
    return int(fingers_.size());
}

void SdlWindow::pollEvents(std::vector<InputEvent>& out) {
    SDL_Event e;
    // The whole queue is drained, and events are added to out without clearing it.
    while (SDL_PollEvent(&e)) {
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.kind = InputEvent::Kind::Quit;
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT:
                // The window's picture may be gone: the next frame is drawn even if nothing moved.
                if (renderer_ && (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                                  e.window.event == SDL_WINDOWEVENT_RESTORED ||
                                  e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                    renderer_->invalidateOutput();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    ev.kind = InputEvent::Kind::Resized;
                    // The size comes from the renderer in pixels, not from the event, whose
                    // numbers are in points.
                    ev.pixel = {float(getPixelsWide()), float(getPixelsHigh())};
                    out.push_back(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                    ev.kind = InputEvent::Kind::Moved;
                    out.push_back(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                           e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    // One user action can bring several of these, as minimizing usually also takes
                    // the focus, so the receiver must bear repeated EnterBackground events. The
                    // same goes for EnterForeground below.
                    ev.kind = InputEvent::Kind::EnterBackground;
                    out.push_back(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    ev.kind = InputEvent::Kind::EnterForeground;
                    out.push_back(ev);
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // Target textures (the kept copy of the window among them) lost their pixels.
                if (renderer_) renderer_->invalidateOutput();
                break;
            // The phone's own notices (SDL sends them on Android and iOS).
            case SDL_APP_WILLENTERBACKGROUND:
                ev.kind = InputEvent::Kind::EnterBackground;
                out.push_back(ev);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                ev.kind = InputEvent::Kind::EnterForeground;
                out.push_back(ev);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as fingers; SDL's mouse copies of them would touch twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                // Kept between events, because it decides whether a later motion is a drag
                // (TouchMoved) or a hover (PointerMoved).
                mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                ev.kind = mouseDown_ ? InputEvent::Kind::TouchBegan : InputEvent::Kind::TouchEnded;
                ev.pixel = toPixels(float(e.button.x), float(e.button.y));
                out.push_back(ev);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                ev.kind = mouseDown_ ? InputEvent::Kind::TouchMoved : InputEvent::Kind::PointerMoved;
                ev.pixel = toPixels(float(e.motion.x), float(e.motion.y));
                out.push_back(ev);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                ev.kind = e.type == SDL_FINGERDOWN   ? InputEvent::Kind::TouchBegan
                          : e.type == SDL_FINGERUP ? InputEvent::Kind::TouchEnded
                                                   : InputEvent::Kind::TouchMoved;
                ev.id = fingerId(static_cast<long long>(e.tfinger.fingerId));
                // Finger coordinates are fractions of the window.
                ev.pixel = {e.tfinger.x * getPixelsWide(), e.tfinger.y * getPixelsHigh()};
                // The slot is freed only after the id was read, so the TouchEnded event still
                // carries it. fingerId returns at least 1, which keeps the index in range.
                if (e.type == SDL_FINGERUP) fingers_[ev.id - 1] = -1;
                out.push_back(ev);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Key repeats are dropped, so a held key gives one press and one release.
                if (e.key.repeat) break;
                ev.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyPressed : InputEvent::Kind::KeyReleased;
                // The back button, Escape and Backspace all come out as key code 6 and cannot be
                // told apart afterwards. Other keys keep SDL's key value, for example 97 for the A
                // key.
                ev.keyCode = (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE ||
                              e.key.keysym.sym == SDLK_BACKSPACE)
                                 ? 6
                                 : static_cast<int>(e.key.keysym.sym);
                out.push_back(ev);
                break;
            default:
                break;
        }
    }
}

}  // namespace eng

#pragma once
// The desktop window: resizable, high-DPI aware, with an accelerated renderer when the machine has
// one and SDL's software renderer otherwise. Input comes out as plain events in output pixels.
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/SdlRenderer.h"
#include "engine/base/Geometry.h"

struct SDL_Window;

namespace eng {

struct InputEvent {
    enum class Kind {
        TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased, Resized, Quit,
        EnterBackground, EnterForeground,  // focus lost or minimised; focus back or restored
        PointerMoved,                      // the mouse moved with no button down
    };
    Kind kind = Kind::Quit;
    int id = 0;     // touch id: 0 for the mouse, fingers from 1
    Vec2 pixel;     // output pixels, origin top-left (touches)
    int keyCode = 0;  // 6 for back (Escape, Backspace or the back button), else the key's own code
};

class SdlWindow {
public:
    // nullptr (with a log line) when there is no display or no renderer at all.
    static std::unique_ptr<SdlWindow> create(const std::string& title, int widthPoints, int heightPoints);
    ~SdlWindow();

    Renderer& getRenderer() { return *renderer_; }
    int getPixelsWide() const { return renderer_->getPixelsWide(); }
    int getPixelsHigh() const { return renderer_->getPixelsHigh(); }
    bool isAccelerated() const { return accelerated_; }
    const std::string& getRendererName() const { return rendererName_; }

    // Appends what happened since the last call.
    void pollEvents(std::vector<InputEvent>& out);

private:
    SdlWindow() = default;
    Vec2 toPixels(float windowX, float windowY) const;
    int fingerId(long long sdlFinger);

    SDL_Window* window_ = nullptr;
    struct SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool accelerated_ = false;
    std::string rendererName_;
    bool mouseDown_ = false;
    std::vector<long long> fingers_;  // index + 1 is the touch id
};

}  // namespace eng

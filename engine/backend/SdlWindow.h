#pragma once
// The desktop window: resizable, high-DPI aware, with an accelerated renderer when the machine has
// one and SDL's software renderer otherwise. Input comes out as plain events in output pixels.
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/InputEvent.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/base/Geometry.h"

struct SDL_Window;

namespace eng {

// Where a window sits on the desktop, in the desktop's points.
struct WindowPlacement {
    static constexpr int kCentred = 0x2FFF0000;  // x or y: centred on the first display
    int x = kCentred, y = kCentred, width = 0, height = 0;
    bool fullscreen = false;
};

class SdlWindow {
public:
    // nullptr (with a log line) when there is no display or no renderer at all.
    static std::unique_ptr<SdlWindow> create(const std::string& title, int widthPoints, int heightPoints);
    // The same at a place of the desktop; fullscreen covers the display the place lies on.
    static std::unique_ptr<SdlWindow> create(const std::string& title, const WindowPlacement& placement);
    // The usable area of every display (without task bars), in the desktop's points.
    static std::vector<WindowPlacement> displayAreas();

    // Its size and place as shown; while fullscreen, the size and place it goes back to.
    WindowPlacement getPlacement() const;
    bool isFullscreen() const;
    // Fullscreen on the window's display, or back to the window it was.
    void toggleFullscreen();
    ~SdlWindow();

    Renderer& getRenderer() { return *renderer_; }
    // See SdlRenderer::warmUp.
    void warmUpRenderer() { renderer_->warmUp(); }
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
    WindowPlacement windowed_;  // the window's own place, kept while fullscreen
    std::vector<long long> fingers_;  // index + 1 is the touch id
};

}  // namespace eng

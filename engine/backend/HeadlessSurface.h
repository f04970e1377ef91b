#pragma once
// Headless drawing: SDL's software renderer onto a memory surface, no window and no display. Every
// frame can be read back as pixels or saved as PNG; two runs give the same pixels.
#include <memory>
#include <string>

#include "engine/backend/SdlRenderer.h"
#include "engine/render/Image.h"

struct SDL_Surface;

namespace eng {

class HeadlessSurface {
public:
    // nullptr when SDL cannot make the surface or its renderer (says why in the log).
    static std::unique_ptr<HeadlessSurface> create(int pixelsWide, int pixelsHigh);
    ~HeadlessSurface();

    Renderer& getRenderer() { return *renderer_; }
    // A window resized: frames are read and saved at w x h, the top-left part of the surface made at
    // create (which must hold it; false and nothing changed otherwise). The uploads stay.
    bool setShownSize(int w, int h);
    int getShownWidth() const { return shownW_; }
    int getShownHeight() const { return shownH_; }
    // The pixels drawn so far, rows from the top.
    Image readPixels() const;
    bool savePng(const std::string& path) const;

private:
    HeadlessSurface() = default;
    SDL_Surface* surface_ = nullptr;
    int shownW_ = 0, shownH_ = 0;
    struct SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace eng

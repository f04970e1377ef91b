/*
 * Draws into a block of memory through SDL's software renderer and hands the result out as an
 * Image or a PNG. The factory builds the surface, the SDL renderer and its wrapper in that order,
 * and the destructor takes them down in reverse. The shown size picks the top-left part of the
 * surface that readPixels copies and savePng writes.
 */
#include "engine/backend/HeadlessSurface.h"

#include <SDL.h>

#include <cstring>

#include "engine/backend/ImageCodec.h"
#include "engine/base/Log.h"

namespace eng {

std::unique_ptr<HeadlessSurface> HeadlessSurface::create(int w, int h) {
    if (w <= 0 || h <= 0) {
        log("Headless: bad surface size %dx%d", w, h);
        return nullptr;
    }
    std::unique_ptr<HeadlessSurface> s(new HeadlessSurface());
    // RGBA32 keeps the bytes in R, G, B, A order on every platform, so readPixels can copy rows
    // unconverted.
    s->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s->surface_) {
        log("Headless: cannot make a %dx%d surface: %s", w, h, SDL_GetError());
        return nullptr;
    }
    s->sdlRenderer_ = SDL_CreateSoftwareRenderer(s->surface_);
    if (!s->sdlRenderer_) {
        log("Headless: no software renderer: %s", SDL_GetError());
        return nullptr;
    }
    s->renderer_ = std::make_unique<SdlRenderer>(s->sdlRenderer_);
    s->shownW_ = w;
    s->shownH_ = h;
    return s;
}

bool HeadlessSurface::setShownSize(int w, int h) {
    if (w <= 0 || h <= 0 || w > surface_->w || h > surface_->h) {
        log("Headless: a %dx%d window does not fit the %dx%d surface", w, h, surface_->w, surface_->h);
        return false;
    }
    shownW_ = w;
    shownH_ = h;
    return true;
}

HeadlessSurface::~HeadlessSurface() {
    // renderer_ is destroyed only after this body, when the SDL renderer is already gone, so it
    // must let go first.
    if (renderer_) renderer_->detach();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

Image HeadlessSurface::readPixels() const {
    Image out(shownW_, shownH_);
    SDL_LockSurface(surface_);
    // Rows go one by one because the pitch spans the full surface: showing 100 of 200 pixels
    // copies 400 bytes but steps at least 800.
    for (int y = 0; y < shownH_; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(y) * shownW_ * 4],
                    static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch,
                    static_cast<size_t>(shownW_) * 4);
    SDL_UnlockSurface(surface_);
    // The frame is opaque whatever alpha the blends left behind.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return out;
}

bool HeadlessSurface::savePng(const std::string& path) const {
    if (!eng::savePng(readPixels(), path)) {
        log("Headless: cannot save \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng

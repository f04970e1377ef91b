#include "engine/backend/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

namespace eng {

void initImageCodecs() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

bool decodeImage(const uint8_t* data, std::size_t size, Image& out, std::string* error) {
    initImageCodecs();
    if (!data || size == 0) {
        if (error) *error = "no data";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);  // R G B A bytes
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return false;
    }
    out = Image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool decodeImage(const std::vector<uint8_t>& bytes, Image& out, std::string* error) {
    return decodeImage(bytes.data(), bytes.size(), out, error);
}

static SDL_Surface* wrapImage(const Image& image) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
}

bool encodePng(const Image& image, std::vector<uint8_t>& out) {
    if (image.empty()) return false;
    SDL_Surface* s = wrapImage(image);
    if (!s) return false;
    // Grow a memory stream big enough for an uncompressed picture plus headers.
    std::vector<uint8_t> buffer(image.pixels.size() + image.height + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    bool ok = rw && IMG_SavePNG_RW(s, rw, 0) == 0;
    if (ok) {
        Sint64 n = SDL_RWtell(rw);
        buffer.resize(static_cast<size_t>(n));
        out = std::move(buffer);
    }
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return ok;
}

bool savePng(const Image& image, const std::string& path) {
    if (image.empty()) return false;
    SDL_Surface* s = wrapImage(image);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng

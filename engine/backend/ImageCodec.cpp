#include "engine/backend/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <mutex>

namespace eng {

void initImageCodecs() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

namespace {

enum class Kind { unknown, png, jpg };

Kind kindOf(const uint8_t* data, std::size_t size) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(data, png, 8) == 0) return Kind::png;
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return Kind::jpg;
    return Kind::unknown;
}

uint32_t bigEndian(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

// The size a picture claims before any pixel is decoded, so a damaged header cannot ask for
// gigabytes. False when the header says nothing readable.
bool claimedSize(Kind kind, const uint8_t* data, std::size_t size, uint32_t& w, uint32_t& h) {
    if (kind == Kind::png) {
        if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
        w = bigEndian(data + 16, 4);
        h = bigEndian(data + 20, 4);
        return true;
    }
    // JPEG: walk the markers up to the first frame header.
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xff) return false;
        uint8_t marker = data[at + 1];
        if (marker == 0xff) {
            ++at;
            continue;
        }
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        uint32_t length = bigEndian(data + at + 2, 2);
        bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (at + 9 > size) return false;
            h = bigEndian(data + at + 5, 2);
            w = bigEndian(data + at + 7, 2);
            return true;
        }
        if (length < 2) return false;
        at += 2 + length;
    }
    return false;
}

// A PNG whose chunks are whole and pass their checksums, from the header to the end chunk. The
// library's decoder can spend seconds on a damaged stream; a damaged file never reaches it.
bool pngChunksIntact(const uint8_t* data, std::size_t size) {
    std::size_t at = 8;
    bool first = true;
    while (at + 12 <= size) {
        uint32_t length = bigEndian(data + at, 4);
        if (length > size - at - 12) return false;
        const uint8_t* type = data + at + 4;
        if (first && std::memcmp(type, "IHDR", 4) != 0) return false;
        first = false;
        uLong crc = crc32(0L, type, static_cast<uInt>(length + 4));
        if (crc != bigEndian(data + at + 8 + length, 4)) return false;
        at += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0) return true;
    }
    return false;
}

}  // namespace

bool decodeImage(const uint8_t* data, std::size_t size, Image& out, std::string* error) {
    initImageCodecs();
    if (!data || size == 0) {
        if (error) *error = "no data";
        return false;
    }
    // Only the two kinds the game ships; the other decoders of the library never see our files.
    Kind kind = kindOf(data, size);
    if (kind == Kind::unknown) {
        if (error) *error = "neither PNG nor JPEG";
        return false;
    }
    if (kind == Kind::png && !pngChunksIntact(data, size)) {
        if (error) *error = "damaged PNG chunks";
        return false;
    }
    uint32_t w = 0, h = 0;
    if (!claimedSize(kind, data, size, w, h)) {
        if (error) *error = "no readable header";
        return false;
    }
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide ||
        static_cast<uint64_t>(w) * h > kMaxImagePixels) {
        if (error) *error = "size " + std::to_string(w) + "x" + std::to_string(h) + " out of bounds";
        return false;
    }
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        if (error) *error = "too large";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* loaded = nullptr;
    if (rw) {
        loaded = kind == Kind::png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
        SDL_RWclose(rw);
    }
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

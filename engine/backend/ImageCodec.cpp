#include "engine/backend/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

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

// Straight into the picture's own bytes as 8-bit RGBA: no surface to convert and copy again. A
// level's track picture decodes while the level opens, so this is most of what opening one waits for.
bool decodePng(const uint8_t* data, std::size_t size, Image& out, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        if (error) *error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // 16-bit channels are taken as they are stored (sRGB), as 8-bit ones are, not as linear light.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    Image decoded(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr)) {
        if (error) *error = image.message;
        png_image_free(&image);
        return false;
    }
    out = std::move(decoded);
    return true;
}

// The decoder's errors jump back here instead of ending the program.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void jpegFailed(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->back, 1);
}

// A warning is damaged data the decoder would paper over: a file cut short comes out as the rows
// it holds and grey below them. Such a picture is refused like any other damaged one.
void jpegWarning(j_common_ptr info, int level) {
    if (level < 0) jpegFailed(info);
}

// The same for JPEG: decoded as RGBA rows into the picture, no RGB surface converted on the way.
// Only C frames lie between the jump and its target; the picture is made before it.
bool decodeJpeg(const uint8_t* data, std::size_t size, uint32_t w, uint32_t h, Image& out, std::string* error) {
    Image decoded(static_cast<int>(w), static_cast<int>(h));
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.emit_message = jpegWarning;
    errors.message[0] = 0;
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        if (error) *error = errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_width != w || info.output_height != h || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        if (error) *error = "frame size differs from its header";
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &decoded.pixels[static_cast<std::size_t>(info.output_scanline) * w * 4];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out = std::move(decoded);
    return true;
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
    return kind == Kind::png ? decodePng(data, size, out, error) : decodeJpeg(data, size, w, h, out, error);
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

#pragma once
// Picture files through SDL_image: PNG and JPG in, PNG out. Safe to call from the loader thread
// once initImageCodecs() has run on the main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

// The largest picture decodeImage accepts (the biggest shipped one is far smaller).
inline constexpr uint32_t kMaxImageSide = 8192;
inline constexpr uint64_t kMaxImagePixels = 4096ull * 4096ull;

void initImageCodecs();
// Decodes PNG or JPEG bytes (any other kind is refused); on failure returns false and says why in error.
bool decodeImage(const uint8_t* data, std::size_t size, Image& out, std::string* error = nullptr);
bool decodeImage(const std::vector<uint8_t>& bytes, Image& out, std::string* error = nullptr);
bool encodePng(const Image& image, std::vector<uint8_t>& out);
bool savePng(const Image& image, const std::string& path);

}  // namespace eng

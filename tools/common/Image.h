// RGBA pictures for the asset tools: load, save, crop.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct Image {
  int w = 0;
  int h = 0;
  std::vector<std::uint8_t> px;  // RGBA, row-major, top row first

  std::uint8_t* at(int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
  const std::uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

// Each returns false and fills `error` with a line naming the file and the fault.
bool loadImage(const std::string& path, Image& out, std::string& error);
bool savePng(const std::string& path, const Image& img, std::string& error);
bool saveJpg(const std::string& path, const Image& img, int quality, std::string& error);
bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error);
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& data, std::string& error);

// Smallest rectangle holding every texel with alpha > 0; a fully clear picture keeps one texel.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};
Rect opaqueBounds(const Image& img);

}  // namespace tools

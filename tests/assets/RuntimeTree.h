// Helpers for reading the built runtime tree in tests.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace assets_test {

std::filesystem::path runtimePath(const std::string& name);
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);
nlohmann::json readJson(const std::string& name);

struct FrameRect {
  int x = 0, y = 0, w = 0, h = 0, sourceW = 0, sourceH = 0;
  double offsetX = 0, offsetY = 0;
};
struct SheetInfo {
  std::string texture;
  std::map<std::string, FrameRect> frames;
};
SheetInfo readSheet(const std::string& plistName);

// Decoded RGBA texels of a PNG or JPEG held in memory.
struct Pixels {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};
bool decodePicture(const std::vector<std::uint8_t>& bytes, Pixels& out);

// The sheet archive read the way the launcher reads it (docs/formats.md), written here anew so
// that a fault in the packer's encoder cannot hide behind the same code decoding it.
bool openArchive(const std::vector<std::uint8_t>& archive, const std::uint32_t key[4],
                 std::vector<std::uint8_t>& png);

}  // namespace assets_test

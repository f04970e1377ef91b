/*
 * Turns files of the built asset tree into values a test can check: JSON documents, sprite sheet
 * tables, decoded pixels and the PNG inside a sheet archive. The JSON and sheet readers take names
 * relative to the asset root and throw when a file cannot be loaded. The picture and archive
 * decoders work on bytes in memory and return false instead, so a test chains readBytes,
 * openArchive and decodePicture.
 */
#include "assets/RuntimeTree.h"

#include <SDL.h>
#include <SDL_image.h>
#include <pugixml.hpp>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assets_test {

std::filesystem::path runtimePath(const std::string& name) { return std::filesystem::path(ORBELA_ASSET_ROOT) / name; }

// A file that cannot be opened gives an empty vector, not an error; the failure then shows in the
// decoder that gets the bytes.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

nlohmann::json readJson(const std::string& name) {
  std::ifstream in(runtimePath(name));
  if (!in) throw std::runtime_error(name + ": missing");
  return nlohmann::json::parse(in);
}

SheetInfo readSheet(const std::string& plistName) {
  SheetInfo info;
  pugi::xml_document doc;
  if (!doc.load_file(runtimePath(plistName).c_str())) throw std::runtime_error(plistName + ": not XML");
  pugi::xml_node top = doc.child("plist").child("dict");
  // A property list dict is a flat run of key and value siblings: the value is the element right
  // after its key, and stepping by the name "key" skips the values.
  for (pugi::xml_node k = top.child("key"); k; k = k.next_sibling("key")) {
    pugi::xml_node value = k.next_sibling();
    if (std::string(k.text().get()) == "texture") info.texture = value.text().get();
    if (std::string(k.text().get()) != "frames") continue;
    for (pugi::xml_node fk = value.child("key"); fk; fk = fk.next_sibling("key")) {
      FrameRect r;
      for (pugi::xml_node p = fk.next_sibling("dict").child("key"); p; p = p.next_sibling("key")) {
        std::string n = p.text().get();
        pugi::xml_node v = p.next_sibling();
        if (n == "x") r.x = v.text().as_int();
        else if (n == "y") r.y = v.text().as_int();
        else if (n == "w") r.w = v.text().as_int();
        else if (n == "h") r.h = v.text().as_int();
        else if (n == "sourceW") r.sourceW = v.text().as_int();
        else if (n == "sourceH") r.sourceH = v.text().as_int();
        else if (n == "offsetX") r.offsetX = v.text().as_double();
        else if (n == "offsetY") r.offsetY = v.text().as_double();
      }
      info.frames[fk.text().get()] = r;
    }
  }
  return info;
}

bool decodePicture(const std::vector<std::uint8_t>& bytes, Pixels& out) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!raw) return false;
  // RGBA32 fixes the byte order in memory, so alpha is byte 3 of a texel on any machine.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return false;
  out.w = s->w;
  out.h = s->h;
  out.rgba.resize(static_cast<size_t>(out.w) * out.h * 4);
  // Copied row by row because a surface's pitch may be larger than w * 4, while Pixels::at expects
  // rows without padding.
  for (int y = 0; y < out.h; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * out.w * 4], static_cast<std::uint8_t*>(s->pixels) + y * s->pitch,
                static_cast<size_t>(out.w) * 4);
  SDL_FreeSurface(s);
  return true;
}

bool openArchive(const std::vector<std::uint8_t>& archive, const std::uint32_t key[4],
                 std::vector<std::uint8_t>& png) {
  if (archive.size() < 8 || std::memcmp(archive.data(), "OBZ1", 4) != 0) return false;
  // Size of the unpacked PNG, lowest byte first: 00 01 00 00 means 256.
  std::uint32_t length = archive[4] | archive[5] << 8 | archive[6] << 16 | static_cast<std::uint32_t>(archive[7]) << 24;
  std::vector<std::uint8_t> stream(archive.begin() + 8, archive.end());
  std::uint32_t x = key[0], y = key[1], z = key[2], w = key[3];
  // Xorshift never leaves an all-zero state, so that one is replaced by a fixed nonzero state.
  if (!(x || y || z || w)) x = 1, y = 2, z = 3, w = 4;
  for (size_t i = 0; i < stream.size(); i += 4) {
    std::uint32_t t = x ^ (x << 11);
    x = y, y = z, z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    // Each 32-bit word covers four bytes, lowest first; the bound on i + b handles a tail of one
    // to three bytes.
    for (size_t b = 0; b < 4 && i + b < stream.size(); ++b) stream[i + b] ^= static_cast<std::uint8_t>(w >> (8 * b));
  }
  png.assign(length, 0);
  uLongf got = length;
  return uncompress(png.data(), &got, stream.data(), static_cast<uLong>(stream.size())) == Z_OK && got == length;
}

}  // namespace assets_test

/*
 * Encoding deflates the PNG first and masks the result with the key stream, and decoding undoes
 * the two steps in reverse order. The eight header bytes, a four-byte mark and the PNG's length
 * with the low byte first, stay unmasked, so decoding knows its output size before it touches the
 * payload.
 */
#include "common/KeyedArchive.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace tools {

bool parseSheetKey(const std::string& text, SheetKey& key) {
  std::stringstream in(text);
  std::string word;
  size_t n = 0;
  while (std::getline(in, word, ',')) {
    while (!word.empty() && word.front() == ' ') word.erase(word.begin());
    while (!word.empty() && word.back() == ' ') word.pop_back();
    // The count check stops a fifth word before it could be written past the end of the key, and
    // an empty word, as in "1,,2", fails too.
    if (word.empty() || n == 4) return false;
    char* end = nullptr;
    // Base 0 lets the prefix choose the radix: "0x10" is 16, "10" is ten and "010" is eight.
    unsigned long long v = std::strtoull(word.c_str(), &end, 0);
    if (*end != '\0' || v > 0xffffffffULL) return false;
    key[n++] = static_cast<std::uint32_t>(v);
  }
  return n == 4;
}

void applyKeyStream(const SheetKey& key, std::vector<std::uint8_t>& data) {
  std::uint32_t x = key[0], y = key[1], z = key[2], w = key[3];
  // An xorshift state of four zeros only ever produces zeros, which would leave the data unmasked.
  if ((x | y | z | w) == 0) {
    x = 1; y = 2; z = 3; w = 4;
  }
  for (size_t i = 0; i < data.size(); i += 4) {
    std::uint32_t t = x ^ (x << 11);
    x = y; y = z; z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    // Each word masks four bytes, low byte first; with six bytes of data, the second word uses
    // only its two low bytes.
    for (size_t b = 0; b < 4 && i + b < data.size(); ++b)
      data[i + b] ^= static_cast<std::uint8_t>(w >> (8 * b));
  }
}

std::vector<std::uint8_t> encodeArchive(const std::vector<std::uint8_t>& png, const SheetKey& key) {
  uLongf cap = compressBound(static_cast<uLong>(png.size()));
  std::vector<std::uint8_t> z(cap);
  compress2(z.data(), &cap, png.data(), static_cast<uLong>(png.size()), 9);
  z.resize(cap);
  applyKeyStream(key, z);
  std::vector<std::uint8_t> out = {'O', 'B', 'Z', '1'};
  auto n = static_cast<std::uint32_t>(png.size());
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(n >> (8 * b)));
  out.insert(out.end(), z.begin(), z.end());
  return out;
}

bool decodeArchive(const std::vector<std::uint8_t>& archive, const SheetKey& key,
                   std::vector<std::uint8_t>& png, std::string& error) {
  if (archive.size() < 8 || std::memcmp(archive.data(), "OBZ1", 4) != 0) {
    error = "not an OBZ1 archive";
    return false;
  }
  std::uint32_t n = 0;
  for (int b = 0; b < 4; ++b) n |= static_cast<std::uint32_t>(archive[4 + b]) << (8 * b);
  std::vector<std::uint8_t> z(archive.begin() + 8, archive.end());
  applyKeyStream(key, z);
  png.assign(n, 0);
  uLongf len = n;
  // len goes in as the room available and comes back as the bytes produced, so a stream shorter
  // than the header promised is rejected as well.
  if (uncompress(png.data(), &len, z.data(), static_cast<uLong>(z.size())) != Z_OK || len != n) {
    error = "archive does not inflate (wrong key or damaged)";
    return false;
  }
  return true;
}

}  // namespace tools

#pragma once
// The keyed archive of the sprite sheet (".pvr.ccz"): "OBZ1", the PNG's length (u32 little-endian),
// then the zlib stream of the PNG XOR-ed with an xorshift128 key stream. The packer writes it with
// encodeSheetArchive, the texture cache reads it with decodeSheetArchive.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct SheetKey {
    std::array<uint32_t, 4> words{};
    bool operator==(const SheetKey&) const = default;
};

// "0x5e1a07c3,0x9b24d816,..." (four words, decimal or 0x hex); nullopt when it is not four words.
std::optional<SheetKey> parseSheetKey(const std::string& text);

// Applies the key stream in place; the same call undoes it.
void applySheetKeyStream(std::vector<uint8_t>& bytes, std::size_t from, const SheetKey& key);

std::vector<uint8_t> encodeSheetArchive(const std::vector<uint8_t>& png, const SheetKey& key);
// The PNG bytes, or nullopt with the reason in error (bad magic, wrong key, damaged data).
std::optional<std::vector<uint8_t>> decodeSheetArchive(const std::vector<uint8_t>& archive, const SheetKey& key,
                                                       std::string* error = nullptr);

}  // namespace eng

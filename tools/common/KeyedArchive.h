// The sheet texture archive ("OBZ1"): a PNG, zlib-compressed, XOR-ed with an xorshift128 stream.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

using SheetKey = std::array<std::uint32_t, 4>;

// Parses "0x5e1a07c3,0x9b24d816,..." (four words, hex or decimal). False on anything else.
bool parseSheetKey(const std::string& text, SheetKey& key);

// XORs `data` in place with the key stream; applying it twice restores the data.
void applyKeyStream(const SheetKey& key, std::vector<std::uint8_t>& data);

std::vector<std::uint8_t> encodeArchive(const std::vector<std::uint8_t>& png, const SheetKey& key);
bool decodeArchive(const std::vector<std::uint8_t>& archive, const SheetKey& key,
                   std::vector<std::uint8_t>& png, std::string& error);

}  // namespace tools

// Picture decoding on raw bytes: whatever decodes is a whole picture of a bounded size. Each input is
// tried as it is and, for a PNG, once more with its chunk checksums made right, so that the decoding
// behind the checksum test is reached too.
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/backend/ImageCodec.h"
#include "fuzz/FuzzSupport.h"

namespace {

void decode(const uint8_t* data, std::size_t size) {
    eng::Image image;
    std::string error;
    bool ok = eng::decodeImage(data, size, image, &error);
    if (!ok && error.empty()) std::abort();
    if (ok) {
        if (image.empty() || static_cast<uint32_t>(image.width) > eng::kMaxImageSide ||
            static_cast<uint32_t>(image.height) > eng::kMaxImageSide)
            std::abort();
        if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) std::abort();
    }
}

uint32_t bigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Rewrites every chunk's checksum; false when the bytes are no PNG chunk sequence at all.
bool fixChecksums(std::vector<uint8_t>& png) {
    if (png.size() < 8 || png[0] != 0x89 || png[1] != 'P') return false;
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        uint32_t length = bigEndian(&png[at]);
        if (length > png.size() - at - 12) return false;
        uLong crc = crc32(0L, &png[at + 4], static_cast<uInt>(length + 4));
        for (int i = 0; i < 4; ++i) png[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    decode(data, size);
    std::vector<uint8_t> fixed(data, data + size);
    if (fixChecksums(fixed) && std::memcmp(fixed.data(), data, size) != 0) decode(fixed.data(), fixed.size());
    return 0;
}

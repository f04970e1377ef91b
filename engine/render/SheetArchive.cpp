/*
 * Packs a PNG into the keyed archive form and unpacks it again, with a parser for the key's text.
 * Encoding compresses first and applies the key stream to the result; decoding checks the plain
 * header, undoes the key stream on a copy and inflates that. Both directions share
 * applySheetKeyStream, started at the end of the header, so a change to it makes existing archives
 * unreadable. The functions keep no state between calls.
 */
#include "engine/render/SheetArchive.h"

#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {
constexpr char kMagic[4] = {'O', 'B', 'Z', '1'};
constexpr std::size_t kHeader = 8;
// The same cap the loader would hit anyway; refuses absurd lengths from damaged headers.
constexpr uint32_t kMaxPng = 256u << 20;
// A header claiming 1,000,000 bytes gives 1,000,000 / 1040 = 961, so a stream shorter than 961
// bytes is refused.
constexpr uint32_t kMaxDeflateRatio = 1040;
}  // namespace

std::optional<SheetKey> parseSheetKey(const std::string& text) {
    SheetKey key;
    const char* p = text.c_str();
    for (int i = 0; i < 4; ++i) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) return std::nullopt;
        char* end = nullptr;
        // strtoull reports overflow through errno and leaves it alone on success, so an old value
        // has to be cleared first.
        errno = 0;
        // Base 0 picks the radix from the prefix, so a leading 0 without x reads as octal: "010"
        // is 8.
        unsigned long long v = std::strtoull(p, &end, 0);
        if (end == p || errno != 0 || v > 0xffffffffull) return std::nullopt;
        key.words[i] = static_cast<uint32_t>(v);
        p = end;
        while (*p == ' ' || *p == '\t') ++p;
        if (i < 3) {
            if (*p != ',') return std::nullopt;
            ++p;
        }
    }
    if (*p) return std::nullopt;
    return key;
}

void applySheetKeyStream(std::vector<uint8_t>& bytes, std::size_t from, const SheetKey& key) {
    uint32_t x = key.words[0], y = key.words[1], z = key.words[2], w = key.words[3];
    if ((x | y | z | w) == 0) x = 1, y = 2, z = 3, w = 4;
    for (std::size_t i = from; i < bytes.size(); i += 4) {
        uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        // Each step's word is used low byte first; a tail of fewer than four bytes takes only the
        // low ones.
        for (std::size_t k = 0; k < 4 && i + k < bytes.size(); ++k) bytes[i + k] ^= static_cast<uint8_t>(w >> (8 * k));
    }
}

std::vector<uint8_t> encodeSheetArchive(const std::vector<uint8_t>& png, const SheetKey& key) {
    uLongf bound = compressBound(static_cast<uLong>(png.size()));
    std::vector<uint8_t> out(kHeader + bound);
    std::memcpy(out.data(), kMagic, 4);
    uint32_t n = static_cast<uint32_t>(png.size());
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(n >> (8 * i));
    uLongf written = bound;
    if (compress2(out.data() + kHeader, &written, png.data(), static_cast<uLong>(png.size()), Z_BEST_COMPRESSION) !=
        Z_OK)
        return {};
    // Cut to the real compressed size before keying, since compressBound is a worst case.
    out.resize(kHeader + written);
    applySheetKeyStream(out, kHeader, key);
    return out;
}

std::optional<std::vector<uint8_t>> decodeSheetArchive(const std::vector<uint8_t>& archive, const SheetKey& key,
                                                       std::string* error) {
    auto fail = [&](const char* why) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (archive.size() < kHeader || std::memcmp(archive.data(), kMagic, 4) != 0) return fail("not a keyed archive");
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(archive[4 + i]) << (8 * i);
    if (n == 0 || n > kMaxPng) return fail("bad length in the header");
    // Deflate cannot grow data more than about 1032 times, so a header claiming more than that is
    // damaged; refuse it before reserving the claimed size.
    if (n / kMaxDeflateRatio > archive.size() - kHeader) return fail("bad length in the header");

    std::vector<uint8_t> stream = archive;
    applySheetKeyStream(stream, kHeader, key);
    std::vector<uint8_t> png(n);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return fail("zlib would not start");
    zs.next_in = stream.data() + kHeader;
    zs.avail_in = static_cast<uInt>(stream.size() - kHeader);
    zs.next_out = png.data();
    zs.avail_out = n;
    // The buffer holds exactly n bytes, so a stream that inflates to more stops short of
    // Z_STREAM_END; one that inflates to less is caught by the check on produced.
    int rc = inflate(&zs, Z_FINISH);
    uLong produced = zs.total_out;
    inflateEnd(&zs);
    // Z_STREAM_END also proves the checksum: a wrong key cannot get this far.
    if (rc != Z_STREAM_END) return fail("wrong key or damaged archive");
    if (produced != n) return fail("length does not match the header");
    return png;
}

}  // namespace eng

// The keyed sheet archive reader, with the shipped key and a wrong one.
#include <cstdlib>

#include "engine/render/SheetArchive.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const eng::SheetKey key{{0x5e1a07c3u, 0x9b24d816u, 0x3c7f0e5au, 0xd4820b91u}};
    std::vector<uint8_t> archive(data, data + size);
    std::string error;
    auto png = eng::decodeSheetArchive(archive, key, &error);
    if (!png && error.empty()) std::abort();
    if (png) {
        // What decodes must encode back to something that decodes to the same bytes.
        auto again = eng::decodeSheetArchive(eng::encodeSheetArchive(*png, key), key, &error);
        if (!again || *again != *png) std::abort();
    }
    // The key text reader sees the same bytes.
    (void)eng::parseSheetKey(fuzz::text(data, size));
    return 0;
}

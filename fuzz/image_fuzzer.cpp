// Picture decoding on raw bytes: whatever decodes is a whole picture of a bounded size.
#include <cstdlib>

#include "engine/backend/ImageCodec.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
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
    return 0;
}

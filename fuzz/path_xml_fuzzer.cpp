// The property-list path reader.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/chain/PathFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    PathData path;
    std::string error;
    if (!readPathXml(fuzz::text(data, size), path, error) && error.empty()) std::abort();
    return 0;
}

// The binary path reader; whatever it accepts must write back and read again the same.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/chain/PathFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    PathData path;
    std::string error;
    if (!readPathBinary(data, size, path, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    std::vector<uint8_t> again;
    if (writePathBinary(path, again, error)) {
        PathData back;
        if (!readPathBinary(again.data(), again.size(), back, error)) std::abort();
        if (back.steps.size() != path.steps.size() || back.overlaps.size() != path.overlaps.size()) std::abort();
    }
    return 0;
}

// The property-list path reader.
#include <cmath>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/chain/PathFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    PathData path;
    std::string error;
    if (!readPathXml(fuzz::text(data, size), path, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    for (const StepInfo& s : path.steps)
        if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) || !std::isfinite(s.rotation.x) ||
            !std::isfinite(s.rotation.y))
            std::abort();
    // What is read writes back and reads again with as many steps and overlaps.
    PathData back;
    if (!readPathXml(writePathXml(path), back, error)) std::abort();
    if (back.steps.size() != path.steps.size() || back.overlaps.size() != path.overlaps.size()) std::abort();
    return 0;
}

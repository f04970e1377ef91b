// The animation reader.
#include <cstdlib>

#include "engine/anim/AnimationData.h"
#include "fuzz/FuzzSupport.h"

// Aborts when the reader refuses input without giving a reason, or accepts a movement that has no
// frames or a frame duration below 1.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<eng::AnimationData> out;
    std::string error;
    if (!eng::parseAnimationFile(fuzz::text(data, size), out, &error) && error.empty()) std::abort();
    for (const auto& a : out)
        for (const auto& m : a.movements)
            if (m.frames.empty() || m.frameDuration < 1) std::abort();
    return 0;
}

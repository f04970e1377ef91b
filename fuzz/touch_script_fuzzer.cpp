// The launcher's touch-script reader.
#include <cstdlib>

#include "desktop/TouchScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    TouchScript script;
    std::string error;
    if (!script.parse(fuzz::text(data, size), error)) {
        // A refused script must give a reason and leave no events behind.
        if (error.empty() || !script.events().empty()) std::abort();
        return 0;
    }
    // Starting from 0 makes a negative first frame abort too; equal frames pass, so 0, 5, 5 is
    // fine and 5, 3 is not.
    long previous = 0;
    for (const auto& e : script.events()) {
        if (e.frame < previous) std::abort();  // kept sorted by frame
        previous = e.frame;
    }
    (void)script.lastFrame();
    return 0;
}

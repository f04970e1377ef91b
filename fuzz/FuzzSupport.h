#pragma once
// Shared by the fuzz targets: the log goes nowhere (a reader refusing input is the expected case),
// and the engine's director exists once for targets that build nodes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace fuzz {

inline void quietLog() {
    eng::setLogSink([](const std::string&) {});
}

inline std::string text(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Frees the autoreleased objects a run made, so leaks between runs show as leaks.
inline void drainPool() {
    eng::AutoreleasePool::current().drain();
}

}  // namespace fuzz

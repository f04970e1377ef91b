/*
 * Keeps a mutex-guarded set of kind and name pairs so that a repeated report stays silent.
 */
#include "engine/render/MissingMedia.h"

#include "engine/base/Log.h"

namespace eng {

bool MissingMedia::report(const std::string& kind, const std::string& name, const std::string& line) {
    {
        std::lock_guard lock(mutex_);
        if (!said_.emplace(kind, name).second) return false;
    }
    // Logging happens after the lock is released, so other reporting threads don't wait for
    // output.
    log("%s", line.c_str());
    return true;
}

bool MissingMedia::wasReported(const std::string& kind, const std::string& name) const {
    std::lock_guard lock(mutex_);
    return said_.count({kind, name}) != 0;
}

void MissingMedia::clear() {
    std::lock_guard lock(mutex_);
    said_.clear();
}

}  // namespace eng

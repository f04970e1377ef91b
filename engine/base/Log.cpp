#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace eng {

namespace {
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
// Lines logOnce has written. Past the cap a new line is written every time rather than kept.
struct Seen {
    static constexpr std::size_t kCap = 4096;
    std::mutex lock;
    std::unordered_set<std::string> lines;
};
Seen& seen() {
    static Seen s;
    return s;
}

void write(const char* line) {
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}
}  // namespace

void log(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    write(buffer);
}

void logOnce(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    {
        Seen& s = seen();
        std::lock_guard<std::mutex> hold(s.lock);
        if (s.lines.count(buffer)) return;
        if (s.lines.size() < Seen::kCap) s.lines.insert(buffer);
    }
    write(buffer);
}

void setLogSink(std::function<void(const std::string&)> s) {
    sink() = std::move(s);
    std::lock_guard<std::mutex> hold(seen().lock);
    seen().lines.clear();
}

}  // namespace eng

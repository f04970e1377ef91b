#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace eng {

namespace {
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
}  // namespace

void log(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (sink()) {
        sink()(buffer);
    } else {
        std::fprintf(stderr, "%s\n", buffer);
    }
}

void setLogSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

}  // namespace eng

#pragma once
// One clear line per event, to stderr (and to a test's sink when one is set).
#include <functional>
#include <string>

namespace eng {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Tests capture log lines through this; pass nullptr to restore stderr.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace eng

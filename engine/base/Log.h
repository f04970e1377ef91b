#pragma once
// One clear line per event, to stderr (and to a test's sink when one is set).
#include <functional>
#include <string>

namespace eng {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, but a line already logged is left out: a damaged file that every ball or every screen
// asks for again says so once. Setting a sink starts afresh.
void logOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Tests capture log lines through this; pass nullptr to restore stderr.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace eng

#pragma once
// Catches the engine's log lines for as long as it lives; then the log goes back to its usual sink.
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace test {

struct LogCapture {
    LogCapture() {
        eng::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { eng::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines that hold part, in the order they came.
    std::vector<std::string> containing(const std::string& part) const {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }
    int count(const std::string& part) const { return static_cast<int>(containing(part).size()); }

    std::vector<std::string> lines;
};

}  // namespace test

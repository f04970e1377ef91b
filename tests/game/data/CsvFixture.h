#pragma once
// An in-memory set of csv files for building a swCsvMgr, plus a log capture.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/data/swCsvMgr.h"
#include "support/LogCapture.h"

struct CsvFiles {
    std::map<std::string, std::string> files;

    std::unique_ptr<swCsvMgr> load() const {
        return std::make_unique<swCsvMgr>([this](const std::string& path, bool& ok) {
            auto it = files.find(path);
            ok = it != files.end();
            return ok ? std::vector<uint8_t>(it->second.begin(), it->second.end()) : std::vector<uint8_t>();
        });
    }
};

using test::LogCapture;

#pragma once
// Level records a test makes for itself, taken out of the process's level table again when the test
// ends: the table lives as long as the test program, and the level select counts every record in it.
#include <string>
#include <vector>

#include "game/data/swCsvMgr.h"

namespace fixture {

class Levels {
public:
    Levels() = default;
    Levels(const Levels&) = delete;
    Levels& operator=(const Levels&) = delete;
    ~Levels() { clear(); }

    // Adds the record; false when the table refused it (a record it already held stays there).
    bool add(const std::vector<std::string>& fields) {
        if (!swCsvMgr::getInstance()->GetCsvSection()->SetData(fields)) return false;
        ids_.push_back(std::stoi(fields[0]));
        return true;
    }
    bool add(const std::string& row) { return add(cells(row)); }

    // Every record added so far leaves the table.
    void clear() {
        for (int id : ids_) swCsvMgr::getInstance()->GetCsvSection()->Remove(id);
        ids_.clear();
    }

    // A table row's cells, split at every comma as the table's reader does.
    static std::vector<std::string> cells(const std::string& row) {
        std::vector<std::string> out;
        for (std::size_t from = 0;;) {
            const std::size_t comma = row.find(',', from);
            out.push_back(row.substr(from, comma - from));
            if (comma == std::string::npos) return out;
            from = comma + 1;
        }
    }

private:
    std::vector<int> ids_;
};

}  // namespace fixture

#pragma once
// Reads the fields of one CSV line strictly in column order, and keeps and finds the tables' records.
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The cell at column, or an empty one past the end.
inline const std::string& cellAt(const std::vector<std::string>& fields, std::size_t column) {
    static const std::string kEmpty;
    return column < fields.size() ? fields[column] : kEmpty;
}

class CsvColumns {
public:
    explicit CsvColumns(const std::vector<std::string>& fields) : fields_(fields) {}
    // The next field; past the last field an empty one, so a short line never reads out of bounds.
    const std::string& next() {
        static const std::string kEmpty;
        return cursor_ < fields_.size() ? fields_[cursor_++] : (++cursor_, kEmpty);
    }

private:
    const std::vector<std::string>& fields_;
    std::size_t cursor_ = 0;
};

// Keeps a checked row's record under its id, or says why not: the fault its checks found, else a
// duplicate id (the first row stays).
template <class Map, class Record>
bool keepRecord(Map& records, int id, Record&& record, const std::string& fault, std::string* why,
                const char* idName = "id") {
    std::string reason = fault;
    if (reason.empty() && records.count(id))
        reason = std::string(idName) + " " + std::to_string(id) + " is in the table already (the first row stays)";
    if (!reason.empty()) {
        if (why) *why = reason;
        return false;
    }
    records.emplace(id, std::forward<Record>(record));
    return true;
}

// The record kept under id; null when there is none.
template <class Map>
const typename Map::mapped_type::element_type* findRecord(const Map& records, int id) {
    auto it = records.find(id);
    return it == records.end() ? nullptr : it->second.get();
}

// Every record by id, for reading.
template <class Map>
std::map<int, const typename Map::mapped_type::element_type*> allRecords(const Map& records) {
    std::map<int, const typename Map::mapped_type::element_type*> all;
    for (const auto& [id, record] : records) all.emplace(id, record.get());
    return all;
}

#pragma once
// Reads the fields of one CSV line strictly in column order.
#include <cstddef>
#include <string>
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

#pragma once
// Reads the fields of one CSV line strictly in column order.
#include <cstddef>
#include <string>
#include <vector>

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

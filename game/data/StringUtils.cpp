/*
 * Splits table cells into pieces and converts them to numbers. The list readers go through
 * SplitString and then convert piece by piece, and StringToPoint builds on the float list.
 */
#include "game/data/StringUtils.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

void SplitString(const std::string& text, char separator, std::vector<std::string>& out) {
    // Cleared before text is read, so text must not be an element of out.
    out.clear();
    std::size_t pos = 0;
    for (;;) {
        std::size_t found = text.find(separator, pos);
        if (found == std::string::npos) break;
        out.emplace_back(text, pos, found - pos);
        pos = found + 1;
    }
    // The rest after the last separator is added even when empty: "1,,2," gives "1", "", "2" and
    // "".
    out.emplace_back(text, pos);
}

void StringToStringVec(const std::string& text, char separator, std::vector<std::string>& out) {
    out.clear();
    SplitString(text, separator, out);
}

int StringToInt(const std::string& text) {
    // strtol, not atoi: atoi is undefined on overflow and table cells come from outside.
    errno = 0;
    long value = std::strtol(text.c_str(), nullptr, 10);
    // Matters where long is wider than int; elsewhere strtol has already stopped at the same
    // limits.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float StringToFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

void StringToIntVec(const std::string& text, char separator, std::vector<int>& out) {
    out.clear();
    std::vector<std::string> pieces;
    SplitString(text, separator, pieces);
    // An empty piece reads as 0, so an empty cell gives a list holding one 0, not an empty list.
    for (const auto& piece : pieces) out.push_back(StringToInt(piece));
}

void StringToIntVec(const std::string& text, char separator, std::vector<int>* out) {
    if (out) StringToIntVec(text, separator, *out);
}

void StringToFloatVec(const std::string& text, char separator, std::vector<float>& out) {
    out.clear();
    std::vector<std::string> pieces;
    SplitString(text, separator, pieces);
    for (const auto& piece : pieces) out.push_back(StringToFloat(piece));
}

void StringToPoint(const std::string& text, eng::Vec2& out) {
    if (text.empty()) {
        out = eng::Vec2(0, 0);
        return;
    }
    std::vector<float> values;
    StringToFloatVec(text, '|', values);
    // Pieces after the second are ignored.
    out.x = values.empty() ? 0.0f : values[0];
    out.y = values.size() > 1 ? values[1] : 0.0f;
}

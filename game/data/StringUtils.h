#pragma once
// Cell helpers for the CSV tables: split a cell and read numbers, lists and points from it.
// Numbers read like atoi/atof: leading blanks skipped, the longest numeric prefix taken, 0 when none.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

// Clears out, then appends every piece between separators; an empty text gives one empty piece.
void SplitString(const std::string& text, char separator, std::vector<std::string>& out);
void StringToStringVec(const std::string& text, char separator, std::vector<std::string>& out);

// Out-of-range values saturate at the int limits instead of overflowing.
int StringToInt(const std::string& text);
float StringToFloat(const std::string& text);

void StringToIntVec(const std::string& text, char separator, std::vector<int>* out);
void StringToIntVec(const std::string& text, char separator, std::vector<int>& out);
void StringToFloatVec(const std::string& text, char separator, std::vector<float>& out);

// "x|y"; an empty text gives (0, 0) and a missing y reads as 0.
void StringToPoint(const std::string& text, eng::Vec2& out);

#pragma once
// The two path file formats, read into plain data and written back. The chain turns the data into
// its MapData and overlap sprites.
//
// Binary ".dat": little-endian int16 N, N steps of int16 (x*10, y*10, rx*10000, ry*10000), int16 M,
// M overlap records (char[32] picture, float32 x, y, rotation, int16 K, K int16 steps).
// Property list ".xml": a dictionary whose "mapdata" string holds "(x,y,rx,ry)" groups and whose
// "overlaps" string holds "[(file)(x,y)(rotation)(a,b)(s1,s2,...,)]" groups, back to back.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/chain/StepInfo.h"

struct OverlapInfo {
    std::string file;
    eng::Vec2 position;
    float depth = 0;     // property-list overlaps sit at depth 200
    float rotation = 0;  // degrees, clockwise
    std::vector<int> coveredSteps;
};

struct PathData {
    bool hasMapData = false;  // a property list without "mapdata" has none
    std::vector<StepInfo> steps;
    std::vector<OverlapInfo> overlaps;  // in file order; the k-th (from 1) is drawn at z 5k
};

enum class PathFormat { Unknown, Binary, Xml };

// The extension runs from the first "." of the name, not the last: "a.b/c.dat" is not binary.
PathFormat pathFormatOf(const std::string& pathFile);

// Readers refuse, with error set to one line, data they cannot read whole: a binary file whose
// counts run past its end, a property list that does not parse or whose top level is no dictionary.
bool readPathBinary(const uint8_t* data, std::size_t size, PathData& out, std::string& error);
bool readPathXml(const std::string& text, PathData& out, std::string& error);

// Reads a path file by its asset name with the reader its extension picks. A missing, unreadable,
// empty or malformed file, or one with no steps, fails with one log line naming the file.
bool loadPathFile(const std::string& pathFile, const std::vector<uint8_t>& bytes, bool readOk,
                  PathData& out);
// The same, reading the file through the engine's files.
bool loadPathFile(const std::string& pathFile, PathData& out);

// Writers for the level designer and for tests. The binary writer fails (error set) on values that
// do not fit its fields: more than 32767 steps, overlaps or covered steps, a picture name over 32
// bytes, a coordinate outside +-3276.7 or a direction component outside +-3.2767.
bool writePathBinary(const PathData& path, std::vector<uint8_t>& out, std::string& error);
std::string writePathXml(const PathData& path);

// Packs trimmed frames onto one texture with shelves, never rotating a frame.
#pragma once
#include <string>
#include <vector>

#include "common/Image.h"

namespace tools {

struct SheetFrame {
  std::string name;  // base name of the source file, e.g. "shadow.png"
  Image source;
  Rect trim;         // opaque part of the source
  int x = 0, y = 0;  // top-left of the trim on the sheet
};

struct Sheet {
  Image texture;
  std::vector<SheetFrame> frames;  // sorted by name
};

// Places every frame; false when one cannot fit within maxSide x maxSide.
bool packSheet(std::vector<SheetFrame> frames, int maxSide, int padding, Sheet& out, std::string& error);

std::string sheetPlist(const Sheet& sheet, const std::string& textureName);

}  // namespace tools

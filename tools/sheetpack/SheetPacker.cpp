/*
 * Packing trims each frame to its opaque bounds, tries power-of-two widths with a shelf layout,
 * and copies the trims onto a texture of the width that wastes least. The layout writes positions
 * straight into the frames, and the property list is later built from those same positions, trims
 * and source sizes, so it must describe the Sheet that packing filled.
 */
#include "sheetpack/SheetPacker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tools {
namespace {

// A horizontal strip: y is its top, h its fixed height and used the width already taken from the
// left.
struct Shelf {
  int y, h, used;
};

// Tries one sheet width; returns the height used or -1 when a frame is wider than the sheet.
int layout(std::vector<SheetFrame*>& order, int width, int padding) {
  std::vector<Shelf> shelves;
  int bottom = 0;
  for (SheetFrame* f : order) {
    int w = f->trim.w + padding, h = f->trim.h + padding;
    if (w > width) return -1;
    // Among the shelves with room, the lowest one that still holds the frame wins, which leaves
    // taller shelves for taller frames.
    Shelf* best = nullptr;
    for (Shelf& s : shelves)
      if (s.used + w <= width && h <= s.h && (!best || s.h < best->h)) best = &s;
    if (!best) {
      // The opening frame sets the shelf's height for good. New shelves go below all the others,
      // so bottom is also the total height.
      shelves.push_back({bottom, h, 0});
      bottom += h;
      best = &shelves.back();
    }
    // Half the padding goes on each side: with padding 2, a frame 10 wide takes 12 columns and
    // starts at the second, leaving two clear columns between neighbours.
    f->x = best->used + padding / 2;
    f->y = best->y + padding / 2;
    best->used += w;
  }
  return bottom;
}

std::string real(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

bool packSheet(std::vector<SheetFrame> frames, int maxSide, int padding, Sheet& out, std::string& error) {
  // Sorting by name puts equal names side by side for the check below, and gives the stable sort
  // its order for ties.
  std::sort(frames.begin(), frames.end(), [](const SheetFrame& a, const SheetFrame& b) { return a.name < b.name; });
  for (size_t i = 1; i < frames.size(); ++i)
    if (frames[i].name == frames[i - 1].name) {
      error = "two frames are named " + frames[i].name;
      return false;
    }
  for (SheetFrame& f : frames) f.trim = opaqueBounds(f.source);
  // These pointers reach into frames, which must not grow or be reordered while they are in use.
  std::vector<SheetFrame*> order;
  for (SheetFrame& f : frames) order.push_back(&f);
  // Tallest first keeps shelves tight; the name breaks ties so the output never varies.
  std::stable_sort(order.begin(), order.end(), [](const SheetFrame* a, const SheetFrame* b) {
    if (a->trim.h != b->trim.h) return a->trim.h > b->trim.h;
    return a->trim.w > b->trim.w;
  });
  // Pick the width of smallest area among powers of two that fits.
  int bestW = -1;
  long bestArea = 0;
  for (int w = 256; w <= maxSide; w *= 2) {
    int h = layout(order, w, padding);
    // A width that is too narrow for some frame, or needs too much height, is passed over; a wider
    // one may still work.
    if (h < 0 || h > maxSide) continue;
    long area = static_cast<long>(w) * h;
    if (bestW < 0 || area < bestArea) {
      bestW = w;
      bestArea = area;
    }
  }
  if (bestW < 0) {
    error = "frames do not fit on a " + std::to_string(maxSide) + " x " + std::to_string(maxSide) + " sheet";
    return false;
  }
  // Each trial overwrote the frames' positions, and the last one need not be the best, so the
  // chosen width is laid out again.
  int h = layout(order, bestW, padding);
  // Rounds the height up to a multiple of four: 61 becomes 64, and 64 stays.
  h = (h + 3) / 4 * 4;
  out.texture.w = bestW;
  out.texture.h = h;
  out.texture.px.assign(static_cast<size_t>(bestW) * h * 4, 0);
  for (SheetFrame& f : frames)
    for (int y = 0; y < f.trim.h; ++y)
      std::memcpy(out.texture.at(f.x, f.y + y), f.source.at(f.trim.x, f.trim.y + y), f.trim.w * 4);
  out.frames = std::move(frames);
  return true;
}

std::string sheetPlist(const Sheet& sheet, const std::string& textureName) {
  std::string s;
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
  s += "  <key>texture</key><string>" + textureName + "</string>\n";
  s += "  <key>size</key><string>{" + std::to_string(sheet.texture.w) + "," + std::to_string(sheet.texture.h) + "}</string>\n";
  s += "  <key>frames</key><dict>\n";
  for (const SheetFrame& f : sheet.frames) {
    // Centre of the trim against the centre of the source, y up.
    double ox = f.trim.x + f.trim.w / 2.0 - f.source.w / 2.0;
    // With a source 100 high and a trim at y 10 of height 40, the trim's centre is at 30, so the
    // offset is 50 - 30 = 20, upwards.
    double oy = f.source.h / 2.0 - (f.trim.y + f.trim.h / 2.0);
    s += "    <key>" + f.name + "</key>\n    <dict>";
    s += "<key>x</key><integer>" + std::to_string(f.x) + "</integer>";
    s += "<key>y</key><integer>" + std::to_string(f.y) + "</integer>";
    s += "<key>w</key><integer>" + std::to_string(f.trim.w) + "</integer>";
    s += "<key>h</key><integer>" + std::to_string(f.trim.h) + "</integer>";
    s += "<key>offsetX</key><real>" + real(ox) + "</real>";
    s += "<key>offsetY</key><real>" + real(oy) + "</real>";
    s += "<key>sourceW</key><integer>" + std::to_string(f.source.w) + "</integer>";
    s += "<key>sourceH</key><integer>" + std::to_string(f.source.h) + "</integer>";
    s += "</dict>\n";
  }
  s += "  </dict>\n</dict></plist>\n";
  return s;
}

}  // namespace tools

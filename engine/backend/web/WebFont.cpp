// The page's faces: each line drawn by a canvas 2D (fillText, strokeText for the outline) and read
// back as pixels, synchronously. The page loads the shipped Latin face as "DejaVu Sans" (the
// desktop's default face); characters it lacks (Chinese) come from the device's own fonts.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/web/PageFaces.h"

// Draws one line in white into the shared text canvas; writes width, height and line height to
// out[0..2] and returns the RGBA pixels (malloc'd, the caller frees them), or 0 when nothing shows.
EM_JS(unsigned char*, orbela_set_text_line, (const char* text, const char* family, int size, int outline, int* out), {
  const t = UTF8ToString(text);
  let fam = UTF8ToString(family);
  // A font file path names no family a page knows: the default face stands in.
  if (!fam || fam.indexOf('/') >= 0) fam = 'DejaVu Sans';
  const q = String.fromCharCode(34);
  const font = size + 'px ' + q + fam.split(q).join('') + q + ', ' + q + 'DejaVu Sans' + q + ', sans-serif';
  const c = Module.textCanvas || (Module.textCanvas = document.createElement('canvas'));
  let g = c.getContext('2d', {willReadFrequently: true});
  g.font = font;
  const m = g.measureText(t);
  const asc = Math.ceil(m.fontBoundingBoxAscent || size * 0.93);
  const desc = Math.ceil(m.fontBoundingBoxDescent || size * 0.24);
  const w = Math.ceil(m.width) + 2 * outline, h = asc + desc + 2 * outline;
  HEAP32[out >> 2] = w; HEAP32[(out >> 2) + 1] = h; HEAP32[(out >> 2) + 2] = asc + desc;
  if (w <= 0 || h <= 0) return 0;
  if (c.width < w || c.height < h) { c.width = Math.max(c.width, w); c.height = Math.max(c.height, h); }
  g = c.getContext('2d', {willReadFrequently: true});
  g.clearRect(0, 0, w, h);
  g.font = font; g.textBaseline = 'alphabetic'; g.fillStyle = '#fff'; g.strokeStyle = '#fff';
  if (outline > 0) { g.lineJoin = 'round'; g.lineWidth = 2 * outline; g.strokeText(t, outline, outline + asc); }
  g.fillText(t, outline, outline + asc);
  const px = g.getImageData(0, 0, w, h).data;
  const p = _malloc(px.length);
  HEAPU8.set(px, p);
  return p;
});

namespace eng {

namespace {
Image setLine(const std::string& text, const std::string& family, int size, int outline, int& lineSkip) {
    int info[3] = {0, 0, 0};
    unsigned char* px = orbela_set_text_line(text.c_str(), family.c_str(), size, outline, info);
    lineSkip = info[2];
    if (!px) return {};
    Image img(info[0], info[1]);
    std::memcpy(img.pixels.data(), px, img.pixels.size());
    std::free(px);
    // The coverage is in alpha; the colour stays white for the tint that follows.
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) img.pixels[i] = img.pixels[i + 1] = img.pixels[i + 2] = 255;
    return img;
}
}  // namespace

bool Font::setLines(const std::vector<std::string>& lines, const TextStyle& style, std::vector<Image>& fills,
                    std::vector<Image>& outlines, int& lineSkip) {
    faces_->open.insert({style.fontName, style.fontSize});
    const int ow = std::max(0, style.outlineWidth);
    lineSkip = 0;
    for (const std::string& l : lines) {
        int skip = 0;
        Image fill, outline;
        if (!l.empty()) {
            fill = setLine(l, style.fontName, style.fontSize, 0, skip);
            if (ow > 0) {
                int ignored = 0;
                outline = setLine(l, style.fontName, style.fontSize, ow, ignored);
            }
        }
        lineSkip = std::max(lineSkip, skip);
        fills.push_back(std::move(fill));
        outlines.push_back(std::move(outline));
    }
    // A line's height even where every line is empty.
    if (lineSkip == 0) setLine(" ", style.fontName, style.fontSize, 0, lineSkip);
    return true;
}

}  // namespace eng

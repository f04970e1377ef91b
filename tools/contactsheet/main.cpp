// orbela_contactsheet: every picture and frame on one labelled grid, for review by eye.
// Usage: orbela_contactsheet FONT.ttf OUT.png LIST.txt
// Each line of LIST.txt is "label<TAB>path" or "tint<TAB>label<TAB>path" (a grey ball frame shown
// recoloured in the seven ball tints and white, the way the game draws it).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/Image.h"

namespace {

constexpr int kCell = 180;
constexpr int kPicture = 150;
constexpr int kColumns = 10;
constexpr std::array<std::array<int, 3>, 8> kTints = {{{51, 236, 29}, {251, 52, 42}, {253, 222, 12},
                                                        {40, 60, 251}, {236, 6, 234}, {255, 164, 75},
                                                        {26, 215, 217}, {255, 255, 255}}};

// One line of the list; tint marks an entry that takes eight cells instead of one.
struct Entry {
  std::string label, path;
  bool tint = false;
};

// All values run from 0 to 1, hue included. For the first tint, 51, 236, 29, green is largest, so
// h is ((29 - 51) / 207 + 2) / 6, about 0.32, with l about 0.52 and s about 0.84.
void rgbToHsl(float r, float g, float b, float& h, float& s, float& l) {
  float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  l = (mx + mn) / 2;
  // Greys have no hue, and leaving here also avoids dividing by a zero spread below.
  if (mx == mn) {
    h = s = 0;
    return;
  }
  float d = mx - mn;
  s = l < 0.5f ? d / (mx + mn) : d / (2 - mx - mn);
  if (mx == r) h = (g - b) / d + (g < b ? 6 : 0);
  else if (mx == g) h = (b - r) / d + 2;
  else h = (r - g) / d + 4;
  h /= 6;
}

// Gives one channel's level at hue position t: it climbs from p to q over the first sixth, holds q
// up to one half, falls back to p by two thirds and stays there. Callers shift the hue by a third
// either way, so t is first wrapped back into 0 to 1.
float hue(float p, float q, float t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.f / 6) return p + (q - p) * 6 * t;
  if (t < 0.5f) return q;
  if (t < 2.f / 3) return p + (q - p) * (2.f / 3 - t) * 6;
  return p;
}

void hslToRgb(float h, float s, float l, float& r, float& g, float& b) {
  if (s == 0) {
    r = g = b = l;
    return;
  }
  // q is the highest channel level and p the lowest, placed evenly around l: with l 0.5 and s 1
  // they are 1 and 0, with s 0.5 they are 0.75 and 0.25.
  float q = l < 0.5f ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
  r = hue(p, q, h + 1.f / 3);
  g = hue(p, q, h);
  b = hue(p, q, h - 1.f / 3);
}

// The ball recolour: hue and saturation of the tint, lightness of the texel.
tools::Image recolour(const tools::Image& src, const std::array<int, 3>& c) {
  // Starting from a copy keeps the size and the alpha bytes, which the loop below never writes.
  tools::Image out = src;
  float th, ts, tl;
  rgbToHsl(c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, th, ts, tl);
  for (size_t i = 0; i < out.px.size(); i += 4) {
    float h, s, l, r, g, b;
    // Only l is used from here on. The white tint has zero saturation, so its copy shows the
    // lightness of the picture as plain grey.
    rgbToHsl(out.px[i] / 255.f, out.px[i + 1] / 255.f, out.px[i + 2] / 255.f, h, s, l);
    hslToRgb(th, ts, l, r, g, b);
    out.px[i] = static_cast<std::uint8_t>(std::lround(r * 255));
    out.px[i + 1] = static_cast<std::uint8_t>(std::lround(g * 255));
    out.px[i + 2] = static_cast<std::uint8_t>(std::lround(b * 255));
  }
  return out;
}

void fill(tools::Image& img, int x0, int y0, int w, int h, std::array<int, 3> c) {
  // The loop bounds are clipped to the image, so a rectangle may hang over any edge or miss the
  // image entirely.
  for (int y = std::max(0, y0); y < std::min(img.h, y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(img.w, x0 + w); ++x) {
      auto* p = img.at(x, y);
      p[0] = c[0]; p[1] = c[1]; p[2] = c[2]; p[3] = 255;
    }
}

// Draws src scaled by `scale` with its top-left at (dx, dy), blended over what is there.
void blit(tools::Image& dst, const tools::Image& src, int dx, int dy, float scale) {
  // Sizes are cut down to whole pixels but never below one, so a very thin picture still leaves a
  // mark.
  int w = std::max(1, static_cast<int>(src.w * scale)), h = std::max(1, static_cast<int>(src.h * scale));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int tx = dx + x, ty = dy + y;
      if (tx < 0 || ty < 0 || tx >= dst.w || ty >= dst.h) continue;
      // Average the source texels under this destination texel.
      int sx0 = static_cast<int>(x / scale), sy0 = static_cast<int>(y / scale);
      // At scale 0.5, destination column 3 averages source columns 6 and 7. When enlarging, the
      // span can come out empty and is widened to one texel: at scale 3, column 4 reads source
      // column 1 alone.
      int sx1 = std::max(sx0 + 1, std::min(src.w, static_cast<int>((x + 1) / scale)));
      int sy1 = std::max(sy0 + 1, std::min(src.h, static_cast<int>((y + 1) / scale)));
      float acc[4] = {0, 0, 0, 0};
      int n = 0;
      for (int sy = sy0; sy < sy1 && sy < src.h; ++sy)
        for (int sx = sx0; sx < sx1 && sx < src.w; ++sx, ++n) {
          const auto* p = src.at(sx, sy);
          float a = p[3] / 255.f;
          // Colours are weighted by alpha so that the hidden colour of transparent texels does not
          // bleed into the edges.
          acc[0] += p[0] * a; acc[1] += p[1] * a; acc[2] += p[2] * a; acc[3] += a;
        }
      // Nothing to draw here, and the division by acc[3] below needs it to be nonzero.
      if (n == 0 || acc[3] == 0) continue;
      auto* d = dst.at(tx, ty);
      float a = acc[3] / n;
      // acc[c] / acc[3] is the mean visible colour and a the mean coverage. The destination's
      // alpha is left alone, which suits a sheet that was filled opaque beforehand.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(acc[c] / acc[3] * a + d[c] * (1 - a));
    }
}

// Renders the string to a surface, copies it into an Image and blits that, shrinking it to maxW if
// it is wider; short text is never stretched. A string that fails to render is left out without
// stopping the run.
void text(tools::Image& dst, TTF_Font* font, const std::string& s, int x, int y, int maxW) {
  SDL_Surface* raw = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{230, 230, 230, 255});
  if (!raw) return;
  // Conversion puts the bytes in R, G, B, A order, the order in which blit reads them.
  SDL_Surface* t = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  tools::Image img;
  img.w = t->w;
  img.h = t->h;
  img.px.resize(static_cast<size_t>(img.w) * img.h * 4);
  // Rows are copied one at a time because a surface's pitch may be larger than its width times
  // four.
  for (int row = 0; row < img.h; ++row)
    SDL_memcpy(img.at(0, row), static_cast<std::uint8_t*>(t->pixels) + row * t->pitch, img.w * 4);
  SDL_FreeSurface(t);
  blit(dst, img, x, y, img.w > maxW ? static_cast<float>(maxW) / img.w : 1.f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FONT.ttf OUT.png LIST.txt\n", argv[0]);
    return 2;
  }
  std::ifstream list(argv[3]);
  std::vector<Entry> entries;
  for (std::string line; std::getline(list, line);) {
    if (line.empty()) continue;
    Entry e;
    if (line.rfind("tint\t", 0) == 0) {
      e.tint = true;
      line = line.substr(5);
    }
    auto tab = line.find('\t');
    // A line without a tab has no path and is passed over silently.
    if (tab == std::string::npos) continue;
    e.label = line.substr(0, tab);
    e.path = line.substr(tab + 1);
    entries.push_back(e);
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  if (TTF_Init() != 0) return 1;
  TTF_Font* font = TTF_OpenFont(argv[1], 12);
  if (!font) {
    std::fprintf(stderr, "orbela_contactsheet: %s: cannot open font\n", argv[1]);
    return 1;
  }
  // A tinted entry spans a whole row: eight recoloured copies side by side.
  int cells = 0;
  for (const Entry& e : entries) cells += e.tint ? 8 : 1;
  // A tinted entry that wraps early leaves cells empty, so the plain cell count is not enough and
  // spare rows are added: three tinted entries give 24 cells, 3 rows plus 1 spare. The surplus is
  // cut off before saving.
  int rows = (cells + kColumns - 1) / kColumns + static_cast<int>(entries.size() / 4 + 1);
  tools::Image sheet;
  sheet.w = kColumns * kCell;
  sheet.h = rows * kCell;
  sheet.px.assign(static_cast<size_t>(sheet.w) * sheet.h * 4, 0);
  fill(sheet, 0, 0, sheet.w, sheet.h, {40, 38, 46});
  int col = 0, row = 0;
  std::string error;
  for (const Entry& e : entries) {
    tools::Image img;
    if (!tools::loadImage(e.path, img, error)) {
      std::fprintf(stderr, "orbela_contactsheet: %s\n", error.c_str());
      return 1;
    }
    int copies = e.tint ? 8 : 1;
    // Copies of one entry stay on one row: after three single pictures, 3 + 8 exceeds 10, so a
    // tinted entry starts the next row and seven cells stay empty.
    if (col + copies > kColumns) {
      col = 0;
      ++row;
    }
    for (int k = 0; k < copies; ++k, ++col) {
      int x = col * kCell, y = row * kCell;
      // Checkerboard so that transparency and pale art both show.
      for (int cy = 0; cy < kPicture; cy += 10)
        for (int cx = 0; cx < kPicture; cx += 10)
          fill(sheet, x + 15 + cx, y + 4 + cy, 10, 10, ((cx + cy) / 10) % 2 ? std::array<int, 3>{92, 92, 100} : std::array<int, 3>{128, 128, 136});
      // Both branches yield a temporary Image, which the reference keeps alive until the end of
      // this pass.
      const tools::Image& shown = e.tint ? recolour(img, kTints[k]) : img;
      // Large pictures shrink to fit the square and keep their proportions: 300 x 200 gets 0.5,
      // the smaller of 0.5 and 0.75.
      float scale = std::min(1.f, std::min(static_cast<float>(kPicture) / img.w, static_cast<float>(kPicture) / img.h));
      // Tiny pictures are enlarged until the longer side is 40, but at most three times: 20 x 16
      // is doubled, while 10 x 10 stops at 30 x 30.
      if (img.w * scale < 40 && img.h * scale < 40) scale = std::min(3.f, 40.f / std::max(img.w, img.h));
      int pw = static_cast<int>(img.w * scale), ph = static_cast<int>(img.h * scale);
      blit(sheet, shown, x + 15 + (kPicture - pw) / 2, y + 4 + (kPicture - ph) / 2, scale);
      if (k == 0) {
        text(sheet, font, e.label, x + 4, y + kPicture + 6, kCell - 8);
        text(sheet, font, std::to_string(img.w) + " x " + std::to_string(img.h), x + 4, y + kPicture + 18, kCell - 8);
      }
    }
    if (col >= kColumns) {
      col = 0;
      ++row;
    }
  }
  // Pixels are stored row by row from the top, so shortening the buffer drops only rows at the
  // bottom.
  sheet.h = std::min(sheet.h, (row + 1) * kCell);
  sheet.px.resize(static_cast<size_t>(sheet.w) * sheet.h * 4);
  if (!tools::savePng(argv[2], sheet, error)) {
    std::fprintf(stderr, "orbela_contactsheet: %s\n", error.c_str());
    return 1;
  }
  TTF_CloseFont(font);
  TTF_Quit();
  IMG_Quit();
  return 0;
}

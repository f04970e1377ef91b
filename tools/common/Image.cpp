/*
 * Moves pictures between files and plain RGBA arrays by way of SDL surfaces, reads and writes
 * whole files, and finds the visible part of a picture. Loading converts whatever format SDL_image
 * delivers to one byte layout, and both savers build their surface from that same layout. Surfaces
 * never leave this code: each function frees its own on success and on failure.
 */
#include "common/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

namespace tools {
namespace {

// The caller frees the result. Rows are copied one at a time because a surface's pitch may exceed
// w * 4.
SDL_Surface* toSurface(const Image& img) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < img.h; ++y)
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, img.at(0, y), img.w * 4);
  return s;
}

}  // namespace

bool loadImage(const std::string& path, Image& out, std::string& error) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) {
    error = path + ": cannot read picture (" + IMG_GetError() + ")";
    return false;
  }
  // RGBA32 means bytes in R, G, B, A order on either endianness, so alpha is at offset 3 of each
  // texel.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) {
    error = path + ": cannot convert picture to RGBA";
    return false;
  }
  out.w = s->w;
  out.h = s->h;
  out.px.resize(static_cast<size_t>(out.w) * out.h * 4);
  for (int y = 0; y < out.h; ++y)
    std::memcpy(out.at(0, y), static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, out.w * 4);
  SDL_FreeSurface(s);
  return true;
}

bool savePng(const std::string& path, const Image& img, std::string& error) {
  SDL_Surface* s = toSurface(img);
  // The error text is taken before the surface is freed, and a null surface takes the same path.
  if (!s || IMG_SavePNG(s, path.c_str()) != 0) {
    error = path + ": cannot write PNG (" + IMG_GetError() + ")";
    if (s) SDL_FreeSurface(s);
    return false;
  }
  SDL_FreeSurface(s);
  return true;
}

bool saveJpg(const std::string& path, const Image& img, int quality, std::string& error) {
  // JPEG has no alpha: flatten onto black so that stray transparency shows up in review.
  Image flat = img;
  for (size_t i = 0; i + 3 < flat.px.size(); i += 4) {
    unsigned a = flat.px[i + 3];
    // Colour is scaled by alpha: 200 at alpha 128 becomes 25600 / 255 = 100.
    for (int c = 0; c < 3; ++c) flat.px[i + c] = static_cast<std::uint8_t>(flat.px[i + c] * a / 255);
    flat.px[i + 3] = 255;
  }
  SDL_Surface* s = toSurface(flat);
  if (!s || IMG_SaveJPG(s, path.c_str(), quality) != 0) {
    error = path + ": cannot write JPEG (" + IMG_GetError() + ")";
    if (s) SDL_FreeSurface(s);
    return false;
  }
  SDL_FreeSurface(s);
  return true;
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = path + ": cannot open";
    return false;
  }
  out.clear();
  std::uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  // fread returns 0 at the end and on an error alike; only ferror tells them apart, and it needs
  // the file still open. After an error, out keeps the bytes read so far.
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) error = path + ": read error";
  return ok;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& data, std::string& error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = path + ": cannot create";
    return false;
  }
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose writes out what is still buffered, so a full disk may show only here. It stands first
  // in the condition so that the file is closed even after a short write.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) error = path + ": write error";
  return ok;
}

Rect opaqueBounds(const Image& img) {
  // The bounds start crossed, so x1 stays -1 when no texel shows. Visible texels at (2,1) and
  // (5,3) give x 2, y 1, width 4, height 3.
  int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (img.at(x, y)[3] != 0) {
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
      }
  if (x1 < 0) return {0, 0, 1, 1};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace tools

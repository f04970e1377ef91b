/*
 * Fills, tests and composites pixel buffers, where at and set check no bounds, so blendFrom clips
 * every coordinate before it uses them.
 */
#include "engine/render/Image.h"

namespace eng {

// Negative sizes become 0 before the cast to size_t, which would otherwise turn them into huge
// counts.
Image::Image(int w, int h, Color4B fill) : width(w > 0 ? w : 0), height(h > 0 ? h : 0) {
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r; pixels[i + 1] = fill.g; pixels[i + 2] = fill.b; pixels[i + 3] = fill.a;
    }
}

// A buffer shorter than the size demands counts as not opaque.
bool Image::isOpaque() const {
    if (empty() || pixels.size() < static_cast<std::size_t>(width) * height * 4) return false;
    // A sprite's corner is usually clear, so most pictures answer within their first row.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        if (pixels[i] != 255) return false;
    return true;
}

void Image::blendFrom(const Image& src, int ox, int oy) {
    for (int sy = 0; sy < src.height; ++sy) {
        int dy = oy + sy;
        if (dy < 0 || dy >= height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            int dx = ox + sx;
            if (dx < 0 || dx >= width) continue;
            Color4B s = src.at(sx, sy);
            // Skipping clear source pixels also keeps oa above 0, so mix never divides by zero.
            if (s.a == 0) continue;
            Color4B d = at(dx, dy);
            // Straight-alpha "over": out = s + d * (1 - sa), colours weighted by their alphas.
            float sa = s.a / 255.f, da = d.a / 255.f;
            // White at alpha 128 over opaque black gives oa = 1 and a grey of 128.
            float oa = sa + da * (1 - sa);
            auto mix = [&](uint8_t sc, uint8_t dc) {
                float v = (sc * sa + dc * da * (1 - sa)) / oa;
                return static_cast<uint8_t>(v + 0.5f);
            };
            set(dx, dy, {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), static_cast<uint8_t>(oa * 255 + 0.5f)});
        }
    }
}

}  // namespace eng

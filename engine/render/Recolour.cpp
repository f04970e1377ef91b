/*
 * Converts colours between RGB and HSL, and uses that to give texels the tint's hue and saturation
 * while their own lightness and alpha stay. recolourTexel handles one texel; recolourRect applies
 * the same rule to an area, converting the tint once.
 */
#include "engine/render/Recolour.h"

#include <algorithm>
#include <cmath>

namespace eng {

Hsl rgbToHsl(float r, float g, float b) {
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    Hsl out;
    out.l = (mx + mn) / 2;
    if (mx == mn) return out;  // grey: no hue, no saturation
    float d = mx - mn;
    out.s = out.l < 0.5f ? d / (mx + mn) : d / (2 - mx - mn);
    float h;
    if (mx == r)
        h = (g - b) / d + (g < b ? 6.f : 0.f);
    else if (mx == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    out.h = h / 6;
    return out;
}

static float hueToChannel(float p, float q, float t) {
    // The callers shift the hue by a third either way, so t can leave 0..1 by less than one turn
    // and a single step brings it back.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.f / 6) return p + (q - p) * 6 * t;
    if (t < 1.f / 2) return q;
    if (t < 2.f / 3) return p + (q - p) * (2.f / 3 - t) * 6;
    return p;
}

void hslToRgb(const Hsl& c, float& r, float& g, float& b) {
    if (c.s == 0) {
        r = g = b = c.l;
        return;
    }
    // q and p are the highest and lowest channel values. Pure red has l = 0.5 and s = 1, so q = 1
    // and p = 0; hue 0 then gives red q and the other two p.
    float q = c.l < 0.5f ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
    float p = 2 * c.l - q;
    r = hueToChannel(p, q, c.h + 1.f / 3);
    g = hueToChannel(p, q, c.h);
    b = hueToChannel(p, q, c.h - 1.f / 3);
}

static uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

Color4B recolourTexel(Color4B t, Color3B tint) {
    // Black has no saturation, so without this test a black tint would turn the texel grey.
    if (tint.r == 0 && tint.g == 0 && tint.b == 0) return t;
    Hsl c = rgbToHsl(tint.r / 255.f, tint.g / 255.f, tint.b / 255.f);
    Hsl tx = rgbToHsl(t.r / 255.f, t.g / 255.f, t.b / 255.f);
    float r, g, b;
    hslToRgb({c.h, c.s, tx.l}, r, g, b);
    return {toByte(r), toByte(g), toByte(b), t.a};
}

void recolourRect(const Image& src, Image& dst, const PixelRect& rect, Color3B tint) {
    int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    int x1 = std::min(src.width, rect.x + rect.w), y1 = std::min(src.height, rect.y + rect.h);
    // Both pictures share one set of coordinates, bounded above by src alone; a dst of another
    // size is left untouched.
    if (dst.width != src.width || dst.height != src.height) return;
    if (tint.r == 0 && tint.g == 0 && tint.b == 0) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) dst.set(x, y, src.at(x, y));
        return;
    }
    // Hue and saturation are the tint's for every texel; only the lightness varies.
    Hsl c = rgbToHsl(tint.r / 255.f, tint.g / 255.f, tint.b / 255.f);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color4B t = src.at(x, y);
            Hsl tx = rgbToHsl(t.r / 255.f, t.g / 255.f, t.b / 255.f);
            float r, g, b;
            hslToRgb({c.h, c.s, tx.l}, r, g, b);
            dst.set(x, y, {toByte(r), toByte(g), toByte(b), t.a});
        }
}

}  // namespace eng

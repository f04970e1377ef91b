#pragma once
// The ball frames' recolour rule: keep the texel's lightness and alpha, take hue and saturation from
// the tint. A black tint leaves the texel as it is.
#include "engine/base/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace eng {

struct Hsl {
    float h = 0, s = 0, l = 0;  // each 0..1; h is a fraction of the colour circle
};

Hsl rgbToHsl(float r, float g, float b);
void hslToRgb(const Hsl& hsl, float& r, float& g, float& b);

Color4B recolourTexel(Color4B texel, Color3B tint);
// Recolours the rectangle of src into dst (same size as src).
void recolourRect(const Image& src, Image& dst, const PixelRect& rect, Color3B tint);

}  // namespace eng

#pragma once
// A decoded picture in memory: RGBA, 8 bits a channel, straight alpha, rows from the top.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"

namespace eng {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, R G B A

    Image() = default;
    Image(int w, int h, Color4B fill = {0, 0, 0, 0});

    bool empty() const { return width <= 0 || height <= 0; }
    Color4B at(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void set(int x, int y, Color4B c) {
        uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    }
    // Whether every pixel has full alpha (false for an empty picture).
    bool isOpaque() const;
    // Paints src over this picture at (x, y) with normal alpha blending; parts outside are dropped.
    void blendFrom(const Image& src, int x, int y);
};

}  // namespace eng

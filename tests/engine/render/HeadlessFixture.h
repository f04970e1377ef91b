#pragma once
// A small headless surface to draw on, and pictures made in the test.
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/HeadlessSurface.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng::test {

inline Image solidImage(int w, int h, Color4B c) { return Image(w, h, c); }

inline RefPtr<Texture> solidTexture(int w, int h, Color4B c) {
    return RefPtr<Texture>(Texture::createWithImage(Image(w, h, c), "solid"));
}

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = HeadlessSurface::create(64, 64);
        ASSERT_TRUE(surface);
    }
    void TearDown() override { AutoreleasePool::current().drain(); }
    Renderer& renderer() { return surface->getRenderer(); }
    // Pixel at design point (x, y): design y goes up, picture rows go down.
    Color4B pixelAt(const Image& frame, int x, int y) const { return frame.at(x, frame.height - 1 - y); }

    std::unique_ptr<HeadlessSurface> surface;
};

// Channels within a small tolerance: the software rasteriser rounds its blends.
inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 2) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(actual.r, expected.r) <= tolerance && d(actual.g, expected.g) <= tolerance &&
        d(actual.b, expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                         << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
                                         << int(expected.b) << ")";
}

}  // namespace eng::test

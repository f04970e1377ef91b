#pragma once
// The renderer on the page's WebGL2 canvas: one draw call per batch, the SDL renderer's blend modes
// (normal, additive, lighten), scissor clipping, textures uploaded on first use. The canvas's GL
// context must be current before it is made.
#include <memory>

#include "engine/render/Renderer.h"

namespace eng {

class WebGlRenderer : public Renderer {
public:
    WebGlRenderer(int pixelsWide, int pixelsHigh);
    ~WebGlRenderer() override;
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    // The canvas's drawing buffer changed size (resize, rotation, another devicePixelRatio).
    void resize(int pixelsWide, int pixelsHigh);
    int getPixelsWide() const override { return w_; }
    int getPixelsHigh() const override { return h_; }
    // The page gave the canvas's context back after losing it: every GL object is made again, each
    // picture uploads again at its next draw, and the next frame is drawn whole.
    void restoreContext();
    // The frames presented so far (the page shows a frame when its animation frame returns).
    long getPresentCount() const { return presents_; }

protected:
    void deviceClear(Color4B color) override;
    void deviceSetClip(const PixelRect* rect) override;
    void deviceDrawGeometry(Texture* texture, BlendMode mode, const Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) override;
    void devicePresent() override { ++presents_; }

private:
    void createDeviceObjects();
    unsigned upload(Texture* texture);
    int w_, h_;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    int sizeUniform_ = -1;
    long presents_ = 0;
};

}  // namespace eng

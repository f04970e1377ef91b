#pragma once
// The renderer on an SDL_Renderer: one SDL_RenderGeometry call per batch. Shared by the window and
// the headless surface. SDL types stay out of this header.
#include <memory>

#include "engine/render/Renderer.h"

struct SDL_Renderer;

namespace eng {

class SdlRenderer : public Renderer {
public:
    // Does not own sdlRenderer; call detach() before it is destroyed.
    explicit SdlRenderer(SDL_Renderer* sdlRenderer);
    ~SdlRenderer() override;

    int getPixelsWide() const override;
    int getPixelsHigh() const override;
    SDL_Renderer* getSdlRenderer() const;
    // Drops every uploaded texture; the renderer draws nothing after this.
    void detach();
    void prepareTexture(Texture* texture) override;

protected:
    void deviceClear(Color4B color) override;
    void deviceSetClip(const PixelRect* rect) override;
    void deviceDrawGeometry(Texture* texture, BlendMode mode, const Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) override;
    void devicePresent() override;

public:
    struct Registry;

private:
    void* upload(Texture* texture);
    std::shared_ptr<Registry> registry_;
};

}  // namespace eng

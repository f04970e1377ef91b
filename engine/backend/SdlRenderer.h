#pragma once
// The renderer on an SDL_Renderer: one SDL_RenderGeometry call per batch. Shared by the window and
// the headless surface. SDL types stay out of this header.
#include <cstddef>
#include <memory>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class SdlDeviceTexture;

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
    // SDL's software renderer blits an upright picture through a clip by rounding its source
    // rectangle, so a part redrawn there can differ from the frame drawn whole: it keeps no copy,
    // unless a test that draws only tilted quads allows it.
    void setKeepsCopyInSoftware(bool keep) { keepInSoftware_ = keep; }
    // Draws one tiny triangle in every blend mode, textured and flat, and clears them away: a
    // software driver makes its drawing code for each kind on first use, which would otherwise fall on
    // the frame of a session's first veil, glare or partly redrawn frame. Once per renderer; the first
    // clear does it unless a host did before its first frame.
    void warmUp();
    std::size_t prepareTexture(Texture* texture, std::size_t budgetBytes) override;

protected:
    void deviceClear(Color4B color) override;
    void deviceSetClip(const PixelRect* rect) override;
    void deviceDrawGeometry(Texture* texture, BlendMode mode, const Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) override;
    void devicePresent() override;
    bool deviceDrawIntoKeptCopy(bool intoCopy) override;
    void deviceShowKeptCopy() override;

public:
    struct Registry;

private:
    void* upload(Texture* texture);
    SdlDeviceTexture* deviceOf(Texture* texture) const;
    SdlDeviceTexture* createDevice(Texture* texture);
    void uploadRows(Texture* texture, SdlDeviceTexture* device, int rows);
    std::shared_ptr<Registry> registry_;
    // The output's copy kept between frames (a target texture), and its size.
    SDL_Texture* kept_ = nullptr;
    int keptW_ = 0, keptH_ = 0;
    bool keptRefused_ = false;
    bool keepInSoftware_ = false;
    void dropKept();
    bool warmed_ = false;
};

}  // namespace eng

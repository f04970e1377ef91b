/*
 * Draws batches of triangles through an SDL_Renderer and keeps textures uploaded to it. A draw
 * passes its texture through upload(), which creates the device copy if needed, sends outstanding
 * rows, patches and changed areas, and may then release the pixels; prepareTexture() does the same
 * work ahead of time in bands. Renderer and device textures share a Registry, through which
 * detach() destroys the uploads while the SDL renderer still exists. An optional target texture
 * keeps the output between frames; when it is refused, the caller is told by a false return.
 */
#include "engine/backend/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/base/WorkCounts.h"

namespace eng {

// deviceDrawGeometry() reinterprets Vertex arrays as SDL_Vertex without copying, so a change to
// either layout must stop the build here.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

class SdlDeviceTexture;

// Shared by the renderer and its device textures, so it outlives the renderer for as long as one
// of them exists. The pointers in live own nothing: textures enter and remove themselves. Its
// address also tells which renderer a texture belongs to.
struct SdlRenderer::Registry {
    SDL_Renderer* renderer = nullptr;
    std::unordered_set<SdlDeviceTexture*> live;
};

// An uploaded copy; knows its renderer so that a renderer gone first leaves nothing dangling.
class SdlDeviceTexture : public DeviceTexture {
public:
    SdlDeviceTexture(std::shared_ptr<SdlRenderer::Registry> registry, SDL_Texture* texture, std::size_t bytes)
        : registry_(std::move(registry)), texture_(texture), bytes_(bytes) {
        registry_->live.insert(this);
    }
    ~SdlDeviceTexture() override {
        if (texture_) SDL_DestroyTexture(texture_);
        registry_->live.erase(this);
    }
    // Leaves the entry in live, since detach() is iterating over that set; the destructor removes
    // it later.
    void forget() {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    SDL_Texture* get() const { return texture_; }
    // Zero once the upload is forgotten, as it then holds no device memory.
    std::size_t getBytes() const override { return texture_ ? bytes_ : 0; }
    // Rows of the picture on the device so far: a picture prepared ahead goes up a band of rows a
    // frame, and is whole once this reaches its height.
    int rowsUploaded = 0;
    const SdlRenderer::Registry* owner() const { return registry_.get(); }

private:
    std::shared_ptr<SdlRenderer::Registry> registry_;
    SDL_Texture* texture_;
    std::size_t bytes_;
};

SdlRenderer::SdlRenderer(SDL_Renderer* sdlRenderer) : registry_(std::make_shared<Registry>()) {
    registry_->renderer = sdlRenderer;
}

SdlRenderer::~SdlRenderer() { detach(); }

void SdlRenderer::dropKept() {
    if (kept_) SDL_DestroyTexture(kept_);
    kept_ = nullptr;
    keptW_ = keptH_ = 0;
}

// Textures have to go while their SDL renderer is alive, because destroying that renderer frees
// them as well. Afterwards the null renderer turns the device methods into no-ops. A second call,
// as from the destructor, finds nothing left to destroy.
void SdlRenderer::detach() {
    dropKept();
    for (SdlDeviceTexture* t : registry_->live) t->forget();
    registry_->renderer = nullptr;
}

SDL_Renderer* SdlRenderer::getSdlRenderer() const { return registry_->renderer; }

int SdlRenderer::getPixelsWide() const {
    int w = 0, h = 0;
    if (registry_->renderer) SDL_GetRendererOutputSize(registry_->renderer, &w, &h);
    return w;
}

int SdlRenderer::getPixelsHigh() const {
    int w = 0, h = 0;
    if (registry_->renderer) SDL_GetRendererOutputSize(registry_->renderer, &w, &h);
    return h;
}

void SdlRenderer::deviceClear(Color4B c) {
    if (!registry_->renderer) return;
    // Comes first because warmUp() sets its own draw colour and ends with a black clear.
    warmUp();
    SDL_SetRenderDrawBlendMode(registry_->renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(registry_->renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(registry_->renderer);
}

void SdlRenderer::deviceSetClip(const PixelRect* rect) {
    if (!registry_->renderer) return;
    if (!rect) {
        SDL_RenderSetClipRect(registry_->renderer, nullptr);
        return;
    }
    SDL_Rect r{rect->x, rect->y, rect->w, rect->h};
    SDL_RenderSetClipRect(registry_->renderer, &r);
}

// Null unless the texture has a live upload made by this renderer. A copy from another renderer,
// or one forgotten by detach(), counts as not uploaded.
SdlDeviceTexture* SdlRenderer::deviceOf(Texture* texture) const {
    auto* device = dynamic_cast<SdlDeviceTexture*>(texture->getDeviceTexture());
    return device && device->owner() == registry_.get() && device->get() ? device : nullptr;
}

// Allocates the device copy but sends no rows: rowsUploaded stays 0 until uploadRows() runs. The
// image must still hold its pixels. The texture takes ownership of the copy, and the returned
// pointer is borrowed.
SdlDeviceTexture* SdlRenderer::createDevice(Texture* texture) {
    const Image& image = texture->getImage();
    SDL_Texture* t = SDL_CreateTexture(registry_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) {
        log("Renderer: cannot upload texture \"%s\" (%dx%d): %s", texture->getName().c_str(), image.width,
            image.height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // The rows go up from the pixels as they are then: earlier changes and patches are in them.
    texture->takeDirtyRect();
    texture->takePatches();
    auto owned = std::make_unique<SdlDeviceTexture>(registry_, t, static_cast<std::size_t>(image.width) * image.height * 4);
    SdlDeviceTexture* device = owned.get();
    texture->setDeviceTexture(std::move(owned));
    ++workCounts().picturesUploaded;
    return device;
}

void SdlRenderer::uploadRows(Texture* texture, SdlDeviceTexture* device, int rows) {
    const Image& image = texture->getImage();
    // Continues after the rows already sent and stops at the image's end: with height 100 and 64
    // rows a call, the first sends 64 and the second 36.
    const int first = device->rowsUploaded, count = std::min(rows, image.height - first);
    if (count <= 0) return;
    SDL_Rect rect{0, first, image.width, count};
    SDL_UpdateTexture(device->get(), &rect, &image.pixels[static_cast<std::size_t>(first) * image.width * 4],
                      image.width * 4);
    device->rowsUploaded = first + count;
    workCounts().uploadedBytes += static_cast<std::uint64_t>(image.width) * count * 4;
}

// Uploads the next band of rows and returns its size in bytes, or 0 when there is nothing to do.
// It serves only textures whose pixels may be released after upload; others wait for their first
// draw.
std::size_t SdlRenderer::prepareTexture(Texture* texture, std::size_t budgetBytes) {
    if (!texture || !registry_->renderer || !isReleasingPixelsAfterUpload() || !texture->isPixelsReleasable() ||
        !texture->hasPixels())
        return 0;
    SdlDeviceTexture* device = deviceOf(texture);
    if (device && device->rowsUploaded >= texture->getPixelsHigh()) return 0;
    if (!device && !(device = createDevice(texture))) return 0;
    const std::size_t rowBytes = static_cast<std::size_t>(texture->getPixelsWide()) * 4;
    // At width 1024 a row is 4096 bytes, so a budget of 1048576 gives 256 rows. A budget below one
    // row still sends one, so progress is made even though the budget is exceeded. The upper cap
    // keeps the cast to int in range.
    const int rows = static_cast<int>(std::max<std::size_t>(1, std::min<std::size_t>(budgetBytes / rowBytes, 1 << 20)));
    const int before = device->rowsUploaded;
    uploadRows(texture, device, rows);
    // Whole: later changes go up as before, and the pixels may go.
    if (device->rowsUploaded >= texture->getPixelsHigh()) upload(texture);
    return static_cast<std::size_t>(device->rowsUploaded - before) * rowBytes;
}

// Brings the device copy up to date and returns its SDL_Texture, or null on failure. The order
// matters: missing rows first, then patches and the changed area over them, and the pixels are
// released last because earlier steps read them.
void* SdlRenderer::upload(Texture* texture) {
    SdlDeviceTexture* device = deviceOf(texture);
    if (!device) {
        if (!texture->hasPixels()) {
            // Its pixels went with an upload to another renderer; nothing is left to upload here.
            log("Renderer: texture \"%s\" has no pixels left to upload", texture->getName().c_str());
            return nullptr;
        }
        if (!(device = createDevice(texture))) return nullptr;
    }
    // Drawn before it was whole (or just made): the rest goes up now.
    if (device->rowsUploaded < texture->getPixelsHigh() && texture->hasPixels())
        uploadRows(texture, device, texture->getPixelsHigh());
    // Patches carry their own pixels, so they can be applied even after the texture has released
    // its own.
    if (texture->hasPatches()) {
        for (const Texture::Patch& p : texture->takePatches()) {
            SDL_Rect rect{p.x, p.y, p.pixels.width, p.pixels.height};
            SDL_UpdateTexture(device->get(), &rect, p.pixels.pixels.data(), p.pixels.width * 4);
            workCounts().uploadedBytes += static_cast<std::uint64_t>(p.pixels.width) * p.pixels.height * 4;
        }
    }
    if (texture->hasDirtyRect() && texture->hasPixels()) {
        // The source pointer starts at the rectangle's first texel: x 10, y 2 in a picture 100
        // wide is texel 210, byte 840. The pitch stays that of the full image.
        PixelRect d = texture->takeDirtyRect();
        const Image& image = texture->getImage();
        SDL_Rect rect{d.x, d.y, d.w, d.h};
        SDL_UpdateTexture(device->get(), &rect, &image.pixels[(static_cast<size_t>(d.y) * image.width + d.x) * 4],
                          image.width * 4);
        workCounts().uploadedBytes += static_cast<std::uint64_t>(d.w) * d.h * 4;
    }
    // Also a picture marked releasable after its first upload (a sheet once its ball texels are kept).
    if (isReleasingPixelsAfterUpload() && texture->isPixelsReleasable() && texture->hasPixels()) texture->releasePixels();
    return device->get();
}

static SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        // SDL's MUL adds source times destination to destination times (1 - source alpha). With
        // source alpha 0, a source of 0.5 over 0.4 gives 0.6, so it brightens; an opaque source
        // would darken.
        case BlendMode::Lighten: return SDL_BLENDMODE_MUL;
        case BlendMode::Replace: return SDL_BLENDMODE_NONE;
        case BlendMode::Normal: break;
    }
    return SDL_BLENDMODE_BLEND;
}

void SdlRenderer::deviceDrawGeometry(Texture* texture, BlendMode mode, const Vertex* vertices, int vertexCount,
                                     const int* indices, int indexCount) {
    SDL_Renderer* r = registry_->renderer;
    if (!r) return;
    SDL_Texture* t = nullptr;
    if (texture) {
        // Uploading happens on demand here. If it fails the batch is skipped, since a null texture
        // would make SDL draw flat triangles.
        t = static_cast<SDL_Texture*>(upload(texture));
        if (!t) return;
        // SDL takes the blend mode from the texture for textured geometry and from the renderer
        // for flat geometry. It persists between calls, so it is set for each draw.
        SDL_SetTextureBlendMode(t, toSdl(mode));
    } else {
        SDL_SetRenderDrawBlendMode(r, toSdl(mode));
    }
    if (SDL_RenderGeometry(r, t, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices, indexCount) != 0)
        log("Renderer: drawing failed: %s", SDL_GetError());
}

// True means the render target was switched: to the kept copy, or back to the output when intoCopy
// is false. False means there is no copy to use and the frame has to be drawn whole.
bool SdlRenderer::deviceDrawIntoKeptCopy(bool intoCopy) {
    SDL_Renderer* r = registry_->renderer;
    if (!r || keptRefused_) return false;
    if (!intoCopy) {
        SDL_SetRenderTarget(r, nullptr);
        return true;
    }
    const int w = getPixelsWide(), h = getPixelsHigh();
    if (w <= 0 || h <= 0) return false;
    // A change in output size discards the copy and makes a new one, so copy and output match
    // pixel for pixel.
    if (!kept_ || keptW_ != w || keptH_ != h) {
        dropKept();
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE) ||
            ((info.flags & SDL_RENDERER_SOFTWARE) && !keepInSoftware_)) {
            // Refusal is final for this renderer: the flag is tested before everything else and is
            // not reset. setKeepsCopyInSoftware(true) therefore has to come before the first
            // attempt.
            keptRefused_ = true;
            return false;
        }
        kept_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!kept_) {
            log("Renderer: no copy of the output kept between frames (%s); every frame is drawn whole", SDL_GetError());
            keptRefused_ = true;
            return false;
        }
        // Shown pixel for pixel, replacing what the output held.
        SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(kept_, SDL_ScaleModeNearest);
        keptW_ = w;
        keptH_ = h;
    }
    if (SDL_SetRenderTarget(r, kept_) != 0) {
        log("Renderer: cannot draw into the kept copy (%s); every frame is drawn whole", SDL_GetError());
        dropKept();
        keptRefused_ = true;
        return false;
    }
    return true;
}

void SdlRenderer::deviceShowKeptCopy() {
    SDL_Renderer* r = registry_->renderer;
    if (!r || !kept_) return;
    // A clip left from a partial redraw would cut the copy off. The output must already be the
    // target again, through deviceDrawIntoKeptCopy(false).
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderCopy(r, kept_, nullptr, nullptr);
}

void SdlRenderer::warmUp() {
    SDL_Renderer* r = registry_->renderer;
    if (!r || warmed_) return;
    // Set before the work, so a failed warm-up is not repeated on each clear.
    warmed_ = true;
    // The first clear may come while the kept copy is the target: it is the target again after.
    SDL_Texture* target = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, nullptr);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!t) {
        SDL_SetRenderTarget(r, target);
        return;
    }
    const unsigned char white[4] = {255, 255, 255, 255};
    SDL_UpdateTexture(t, nullptr, white, 4);
    SDL_Vertex v[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}}, {{1, 0}, {255, 255, 255, 255}, {1, 0}},
                       {{0, 1}, {255, 255, 255, 255}, {0, 1}}};
    // A picture whose sides are not powers of two, drawn larger than it is, is another kind of draw.
    SDL_Texture* odd = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 3, 3);
    if (odd) {
        const unsigned char px[36] = {};
        SDL_UpdateTexture(odd, nullptr, px, 12);
    }
    // Texture coordinates 0 to 1 span 12 pixels over 3 texels, a fourfold enlargement.
    const SDL_Vertex big[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}}, {{12, 0}, {255, 255, 255, 255}, {1, 0}},
                               {{0, 12}, {255, 255, 255, 255}, {0, 1}}};
    // Draws into whichever target is current, so the same lambda serves both the output and the
    // small copy below.
    auto drawEveryKind = [&] {
        for (BlendMode mode : {BlendMode::Normal, BlendMode::Additive, BlendMode::Lighten, BlendMode::Replace}) {
            SDL_SetTextureBlendMode(t, toSdl(mode));
            SDL_RenderGeometry(r, t, v, 3, nullptr, 0);
            if (odd) {
                SDL_SetTextureBlendMode(odd, toSdl(mode));
                SDL_RenderGeometry(r, odd, big, 3, nullptr, 0);
            }
            SDL_SetRenderDrawBlendMode(r, toSdl(mode));
            SDL_RenderGeometry(r, nullptr, v, 3, nullptr, 0);
        }
    };
    drawEveryKind();
    // A frame redrawn in part is drawn into the kept copy, a picture of another pixel format than the
    // window: the driver builds each kind of draw anew for it, and once more for showing the copy.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) &&
        !(info.flags & SDL_RENDERER_SOFTWARE)) {
        if (SDL_Texture* copy = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 4, 4)) {
            if (SDL_SetRenderTarget(r, copy) == 0) {
                drawEveryKind();
                SDL_SetRenderTarget(r, nullptr);
            }
            // Same blend and scale modes as kept_, so this one-pixel copy is the kind of draw
            // deviceShowKeptCopy() makes.
            SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(copy, SDL_ScaleModeNearest);
            const SDL_Rect one{0, 0, 1, 1};
            SDL_RenderCopy(r, copy, &one, &one);
            SDL_RenderFlush(r);
            SDL_DestroyTexture(copy);
        }
    }
    // SDL may queue render commands; flushing makes the driver do the work now and not in a later
    // frame.
    SDL_RenderFlush(r);
    if (odd) SDL_DestroyTexture(odd);
    SDL_DestroyTexture(t);
    // Nothing of it stays: the frame after starts from a clear.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    // Restored last, so the clear above lands on the output and not in the kept copy.
    SDL_SetRenderTarget(r, target);
}

void SdlRenderer::devicePresent() {
    if (registry_->renderer) SDL_RenderPresent(registry_->renderer);
}

}  // namespace eng

#pragma once
// A picture the renderer can draw. The backend uploads the pixels on first use and again after a
// change; a picture loaded from a file may drop its pixels once uploaded (a phone's memory holds the
// uploaded copy only). A sheet can reserve a band of rows below its frames for pictures made at run
// time (recoloured ball frames, small pictures of play), so that they draw in the sheet's batches.
#include <vector>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace eng {

// The backend's copy of a texture; it dies with the texture.
class DeviceTexture {
public:
    virtual ~DeviceTexture() = default;
    // Bytes the backend holds for it (0 when it cannot tell).
    virtual std::size_t getBytes() const { return 0; }
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    PixelRect unionWith(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

class Texture : public Ref {
public:
    // Takes the picture; nullptr when it is empty.
    static Texture* createWithImage(Image image, const std::string& name = "");
    bool init(Image image, const std::string& name);

    const std::string& getName() const { return name_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // False once the pixels were dropped after the upload.
    bool hasPixels() const { return !image_.pixels.empty(); }
    // Content size in design points: one point per pixel.
    Size getContentSize() const { return {float(width_), float(height_)}; }
    const Image& getImage() const { return image_; }
    // Every texel has full alpha (known when the pixels arrive, kept after they are dropped): drawn
    // at full opacity it covers what lies beneath, so it needs no blending.
    bool isOpaque() const { return opaque_; }

    // Changes pixels in place; the area is uploaded again before the next draw.
    Image& editImage(const PixelRect& changed);
    // What changed since the backend last uploaded (empty when nothing), then forgets it.
    PixelRect takeDirtyRect();
    bool hasDirtyRect() const { return !dirty_.empty(); }

    // The same picture with its colours multiplied by alpha, made on first use: the lighten blend
    // adds src * dst, so transparent texels must carry no colour.
    Texture* getPremultiplied();

    // Whether the backend may drop the pixels once uploaded (pictures loaded from files).
    void setPixelsReleasable(bool releasable) { releasable_ = releasable; }
    bool isPixelsReleasable() const { return releasable_; }
    // Drops the pixels kept in memory; the size stays. Later writes go to the backend as patches.
    void releasePixels();

    // Adds `rows` transparent rows below the picture as the band (once, while the pixels are in
    // memory); false when it cannot. From then on the pixels stay in memory, since recolouring reads
    // them, until the owner marks them releasable again once the recolour program keeps the texels
    // of every frame it recolours (RecolourProgram::keepSource).
    bool reserveBand(int rows);
    int getBandTop() const { return bandTop_; }
    bool hasBand() const { return bandTop_ >= 0; }
    // A free w x h rectangle of the band, kept apart from its neighbours by a transparent gutter, as
    // high up as it fits (short pictures leave room beside and below them); empty when the band is full.
    PixelRect allocateInBand(int w, int h);
    // The level shelf: the band's bottom rows, for the pictures of one level or two (gates, lap
    // covers), whose places come back when they go. It is as tall as its tallest picture; the band's
    // lasting pictures above never reach into it, nor it into them. Empty when there is no room.
    PixelRect allocateInLevelShelf(int w, int h);
    // Gives the place back, cleared to transparent.
    void releaseFromLevelShelf(const PixelRect& at);
    int getLevelShelfHeight() const { return levelShelfHeight_; }
    // Rows of the band above the level shelf taken so far.
    int getBandRowsUsed() const { return hasBand() ? bandBottomUsed() - bandTop_ : 0; }
    // Puts pixels at `at` (the picture's size): into the kept pixels, or as a patch for the backend.
    void writePixels(int x, int y, const Image& pixels);
    struct Patch {
        int x = 0, y = 0;
        Image pixels;
    };
    bool hasPatches() const { return !patches_.empty(); }
    std::vector<Patch> takePatches();

    // Changes whenever the picture's pixels may have changed, and is never shared by two pictures alive
    // or dead: a frame drawing the same revisions at the same places looks the same.
    std::uint64_t getRevision() const { return revision_; }

    // Pixels kept in memory plus the backend's copy and the premultiplied twin.
    std::size_t getMemoryBytes() const;

    DeviceTexture* getDeviceTexture() const { return device_.get(); }
    void setDeviceTexture(std::unique_ptr<DeviceTexture> device) { device_ = std::move(device); }

    // --- a backend that lost its copies (a page's WebGL context goes when memory is short) --------
    // Keep what a picture that dropped its pixels cannot get back from its file: its band's rows at
    // the drop and every write since. Off by default; a backend that can lose its context turns it on.
    static void setKeepsWritesAfterRelease(bool keep);
    static bool keepsWritesAfterRelease();
    // Forgets the backend's copy and the premultiplied twin: the next draw uploads the picture again.
    void loseDeviceCopy();
    // Puts the pixels back into a picture that dropped them: `file` is its file decoded again (the
    // picture above the band), and the kept band rows and writes are laid over it. False when the
    // decoded picture does not match.
    bool restorePixels(Image file);
    // Every picture alive now, kept alive by the answer.
    static std::vector<RefPtr<Texture>> liveTextures();

protected:
    Texture();
    ~Texture() override;

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);
    Image image_;
    int width_ = 0, height_ = 0;
    std::string name_;
    PixelRect dirty_;
    std::uint64_t revision_ = nextRevision();
    static std::uint64_t nextRevision();
    bool releasable_ = false;
    bool opaque_ = false;
    int bandTop_ = -1;
    // The lasting pictures' outline from above: each span of columns and the first free row below it.
    struct Span {
        int x, w, y;
    };
    std::vector<Span> skyline_;
    int bandBottomUsed() const;
    int levelShelfHeight_ = 0;
    std::vector<std::pair<int, int>> levelFree_;  // free columns [first, second) of the level shelf
    std::vector<PixelRect> levelPlaced_;
    std::vector<Patch> patches_;
    std::vector<Patch> kept_;  // since the pixels were dropped, while keepsWritesAfterRelease()
    void keepWrite(Patch patch);
    std::unique_ptr<DeviceTexture> device_;
    RefPtr<Texture> premultiplied_;
};

}  // namespace eng

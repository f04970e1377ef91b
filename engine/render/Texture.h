#pragma once
// A picture the renderer can draw. The pixels stay in memory (the recolour rule and the text cache
// read them); the backend uploads them on first use and again after a change.
#include <cstddef>
#include <memory>
#include <string>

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
    int getPixelsWide() const { return image_.width; }
    int getPixelsHigh() const { return image_.height; }
    // Content size in design points: one point per pixel.
    Size getContentSize() const { return {float(image_.width), float(image_.height)}; }
    const Image& getImage() const { return image_; }

    // Changes pixels in place; the area is uploaded again before the next draw.
    Image& editImage(const PixelRect& changed);
    // What changed since the backend last uploaded (empty when nothing), then forgets it.
    PixelRect takeDirtyRect();
    bool hasDirtyRect() const { return !dirty_.empty(); }

    // The same picture with its colours multiplied by alpha, made on first use: the lighten blend
    // adds src * dst, so transparent texels must carry no colour.
    Texture* getPremultiplied();

    // Pixels kept in memory plus the backend's copy and the premultiplied twin.
    std::size_t getMemoryBytes() const;

    DeviceTexture* getDeviceTexture() const { return device_.get(); }
    void setDeviceTexture(std::unique_ptr<DeviceTexture> device) { device_ = std::move(device); }

protected:
    Texture() = default;
    ~Texture() override = default;

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);
    Image image_;
    std::string name_;
    PixelRect dirty_;
    std::unique_ptr<DeviceTexture> device_;
    RefPtr<Texture> premultiplied_;
};

}  // namespace eng

#include "engine/render/Texture.h"

#include <algorithm>

namespace eng {

PixelRect PixelRect::unionWith(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

Texture* Texture::createWithImage(Image image, const std::string& name) {
    return createAutoreleased<Texture>(std::move(image), name);
}

bool Texture::init(Image image, const std::string& name) {
    if (image.empty()) return false;
    image_ = std::move(image);
    name_ = name;
    return true;
}

std::size_t Texture::getMemoryBytes() const {
    std::size_t bytes = image_.pixels.capacity();
    if (device_) bytes += device_->getBytes();
    if (premultiplied_) bytes += premultiplied_->getMemoryBytes();
    return bytes;
}

Texture* Texture::getPremultiplied() {
    if (!premultiplied_) {
        Image p = image_;
        for (std::size_t i = 0; i < p.pixels.size(); i += 4) {
            unsigned a = p.pixels[i + 3];
            for (int k = 0; k < 3; ++k) p.pixels[i + k] = static_cast<uint8_t>((p.pixels[i + k] * a + 127) / 255);
        }
        premultiplied_ = createWithImage(std::move(p), name_ + "#premultiplied");
    }
    return premultiplied_.get();
}

Image& Texture::editImage(const PixelRect& changed) {
    premultiplied_ = nullptr;
    int x0 = std::clamp(changed.x, 0, image_.width), y0 = std::clamp(changed.y, 0, image_.height);
    int x1 = std::clamp(changed.x + changed.w, 0, image_.width);
    int y1 = std::clamp(changed.y + changed.h, 0, image_.height);
    dirty_ = dirty_.unionWith({x0, y0, x1 - x0, y1 - y0});
    return image_;
}

PixelRect Texture::takeDirtyRect() {
    PixelRect r = dirty_;
    dirty_ = {};
    return r;
}

}  // namespace eng

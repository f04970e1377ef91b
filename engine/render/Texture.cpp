#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace eng {

PixelRect PixelRect::unionWith(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::uint64_t Texture::nextRevision() {
    // Pictures are decoded on loader threads too.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

Texture* Texture::createWithImage(Image image, const std::string& name) {
    return createAutoreleased<Texture>(std::move(image), name);
}

bool Texture::init(Image image, const std::string& name) {
    if (image.empty()) return false;
    image_ = std::move(image);
    revision_ = nextRevision();
    width_ = image_.width;
    height_ = image_.height;
    name_ = name;
    opaque_ = image_.isOpaque();
    return true;
}

std::size_t Texture::getMemoryBytes() const {
    std::size_t bytes = image_.pixels.capacity();
    for (const Patch& p : patches_) bytes += p.pixels.pixels.capacity();
    if (device_) bytes += device_->getBytes();
    if (premultiplied_) bytes += premultiplied_->getMemoryBytes();
    return bytes;
}

Texture* Texture::getPremultiplied() {
    if (!premultiplied_) {
        if (!hasPixels()) return this;  // dropped after upload: the plain picture is the best left
        Image p = image_;
        for (std::size_t i = 0; i < p.pixels.size(); i += 4) {
            unsigned a = p.pixels[i + 3];
            for (int k = 0; k < 3; ++k) p.pixels[i + k] = static_cast<uint8_t>((p.pixels[i + k] * a + 127) / 255);
        }
        premultiplied_ = createWithImage(std::move(p), name_ + "#premultiplied");
        // Made again from this picture's pixels whenever needed, so the twin need not keep its own.
        if (premultiplied_ && releasable_) premultiplied_->setPixelsReleasable(true);
    }
    return premultiplied_.get();
}

void Texture::releasePixels() {
    image_.pixels.clear();
    image_.pixels.shrink_to_fit();
}

namespace {
constexpr int kGutter = 2;  // transparent texels around each band picture: no neighbour bleeds in
}

bool Texture::reserveBand(int rows) {
    if (hasBand() || rows <= 0 || !hasPixels()) return false;
    Image grown(width_, height_ + rows);
    std::copy(image_.pixels.begin(), image_.pixels.end(), grown.pixels.begin());
    bandTop_ = height_;
    image_ = std::move(grown);
    opaque_ = false;  // the band starts transparent
    revision_ = nextRevision();
    // Ball frames of a new tint are recoloured from these pixels whenever a level opens, long after
    // the first upload: a picture with a band keeps them.
    releasable_ = false;
    height_ = image_.height;
    skyline_ = {{kGutter, width_ - kGutter, bandTop_ + kGutter}};
    levelShelfHeight_ = 0;
    levelFree_ = {{kGutter, width_}};
    levelPlaced_.clear();
    // A new size: the backend makes a new copy, and the twin is made again.
    device_.reset();
    premultiplied_ = nullptr;
    dirty_ = {};
    patches_.clear();
    return true;
}

int Texture::bandBottomUsed() const {
    int bottom = bandTop_;
    for (const Span& s : skyline_) bottom = std::max(bottom, s.y);
    return bottom;
}

PixelRect Texture::allocateInBand(int w, int h) {
    if (!hasBand() || w <= 0 || h <= 0 || w + 2 * kGutter > width_) return {};
    // Each picture takes its gutter on the right and below: the skyline starts one gutter in.
    const int needW = w + kGutter, needH = h + kGutter;
    const int floor = height_ - levelShelfHeight_;
    std::size_t best = skyline_.size();
    int bestY = 0;
    for (std::size_t i = 0; i < skyline_.size(); ++i) {
        const int x = skyline_[i].x;
        if (x + needW > width_) break;
        int y = 0;
        for (std::size_t k = i; k < skyline_.size() && skyline_[k].x < x + needW; ++k) y = std::max(y, skyline_[k].y);
        if (y + needH > floor) continue;
        if (best == skyline_.size() || y < bestY) {
            best = i;
            bestY = y;
        }
    }
    if (best == skyline_.size()) return {};
    const int x = skyline_[best].x;
    // The new span over [x, x + needW); what it covers of later spans goes.
    std::vector<Span> next(skyline_.begin(), skyline_.begin() + std::ptrdiff_t(best));
    next.push_back({x, needW, bestY + needH});
    for (std::size_t k = best; k < skyline_.size(); ++k) {
        Span s = skyline_[k];
        const int end = s.x + s.w;
        if (end <= x + needW) continue;
        if (s.x < x + needW) {
            s.w = end - (x + needW);
            s.x = x + needW;
        }
        next.push_back(s);
    }
    // Neighbours at the same row are one span.
    skyline_.clear();
    for (const Span& s : next) {
        if (!skyline_.empty() && skyline_.back().y == s.y)
            skyline_.back().w += s.w;
        else
            skyline_.push_back(s);
    }
    return {x, bestY, w, h};
}

PixelRect Texture::allocateInLevelShelf(int w, int h) {
    if (!hasBand() || w <= 0 || h <= 0) return {};
    const int tall = std::max(levelShelfHeight_, h + 2 * kGutter);
    if (height_ - tall < bandBottomUsed()) return {};
    for (auto& [first, end] : levelFree_) {
        if (end - first < w + kGutter) continue;
        // Standing on the band's bottom row: pictures of any height share the shelf.
        const PixelRect r{first, height_ - kGutter - h, w, h};
        first += w + kGutter;
        levelShelfHeight_ = tall;
        levelPlaced_.push_back(r);
        return r;
    }
    return {};
}

void Texture::releaseFromLevelShelf(const PixelRect& at) {
    auto placed = std::find(levelPlaced_.begin(), levelPlaced_.end(), at);
    if (placed == levelPlaced_.end()) return;
    levelPlaced_.erase(placed);
    writePixels(at.x, at.y, Image(at.w, at.h));
    levelFree_.emplace_back(at.x, at.x + at.w + kGutter);
    std::sort(levelFree_.begin(), levelFree_.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& span : levelFree_) {
        if (!merged.empty() && merged.back().second >= span.first)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    levelFree_ = std::move(merged);
    levelShelfHeight_ = 0;
    for (const PixelRect& r : levelPlaced_) levelShelfHeight_ = std::max(levelShelfHeight_, r.h + 2 * kGutter);
}

void Texture::writePixels(int x, int y, const Image& src) {
    if (src.empty() || x < 0 || y < 0 || x + src.width > width_ || y + src.height > height_) return;
    premultiplied_ = nullptr;
    revision_ = nextRevision();
    opaque_ = opaque_ && src.isOpaque();
    if (!hasPixels()) {
        patches_.push_back({x, y, src});
        return;
    }
    for (int row = 0; row < src.height; ++row)
        std::copy_n(&src.pixels[static_cast<std::size_t>(row) * src.width * 4], static_cast<std::size_t>(src.width) * 4,
                    &image_.pixels[(static_cast<std::size_t>(y + row) * width_ + x) * 4]);
    dirty_ = dirty_.unionWith({x, y, src.width, src.height});
}

std::vector<Texture::Patch> Texture::takePatches() {
    std::vector<Patch> out;
    out.swap(patches_);
    return out;
}

Image& Texture::editImage(const PixelRect& changed) {
    premultiplied_ = nullptr;
    revision_ = nextRevision();
    opaque_ = false;  // the caller may write any alpha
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

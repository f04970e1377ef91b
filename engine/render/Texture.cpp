#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_set>

#include "engine/base/Log.h"

namespace eng {

namespace {
// Every picture alive, for a backend that must upload them all again. Pictures are made on the main
// thread, but a loader thread may drop the last reference to one.
std::mutex& liveMutex() {
    static std::mutex m;
    return m;
}
std::unordered_set<Texture*>& live() {
    static auto* set = new std::unordered_set<Texture*>();
    return *set;
}
std::atomic<bool> keepWrites{false};
}  // namespace

Texture::Texture() {
    std::lock_guard lock(liveMutex());
    live().insert(this);
}

Texture::~Texture() {
    std::lock_guard lock(liveMutex());
    live().erase(this);
}

std::vector<RefPtr<Texture>> Texture::liveTextures() {
    std::lock_guard lock(liveMutex());
    std::vector<RefPtr<Texture>> out;
    out.reserve(live().size());
    for (Texture* t : live())
        if (t->getReferenceCount() > 0) out.emplace_back(t);
    return out;
}

void Texture::setKeepsWritesAfterRelease(bool keep) { keepWrites = keep; }
bool Texture::keepsWritesAfterRelease() { return keepWrites; }

void Texture::loseDeviceCopy() {
    device_.reset();
    premultiplied_ = nullptr;
    dirty_ = {};
    // Pending patches are in the kept writes, or in the pixels when they are still here.
    if (hasPixels()) patches_.clear();
    revision_ = nextRevision();
}

bool Texture::restorePixels(Image file) {
    if (hasPixels()) return true;
    const int above = hasBand() ? bandTop_ : height_;
    if (file.width != width_ || file.height != above) {
        log("Texture: \"%s\" decoded again is %dx%d, not %dx%d", name_.c_str(), file.width, file.height, width_, above);
        return false;
    }
    Image whole = hasBand() ? Image(width_, height_) : std::move(file);
    if (hasBand()) std::copy(file.pixels.begin(), file.pixels.end(), whole.pixels.begin());
    for (const Patch& p : kept_)
        for (int row = 0; row < p.pixels.height; ++row)
            std::copy_n(&p.pixels.pixels[static_cast<std::size_t>(row) * p.pixels.width * 4],
                        static_cast<std::size_t>(p.pixels.width) * 4,
                        &whole.pixels[(static_cast<std::size_t>(p.y + row) * width_ + p.x) * 4]);
    image_ = std::move(whole);
    kept_.clear();
    patches_.clear();
    dirty_ = {};
    device_.reset();
    premultiplied_ = nullptr;
    revision_ = nextRevision();
    return true;
}

namespace {
// Copies the part of `from` (placed at fx, fy) that overlaps `to` (placed at tx, ty) into `to`.
void copyOverlap(const Image& from, int fx, int fy, Image& to, int tx, int ty) {
    const int x0 = std::max(fx, tx), y0 = std::max(fy, ty);
    const int x1 = std::min(fx + from.width, tx + to.width), y1 = std::min(fy + from.height, ty + to.height);
    if (x1 <= x0 || y1 <= y0) return;
    for (int y = y0; y < y1; ++y)
        std::copy_n(&from.pixels[(static_cast<std::size_t>(y - fy) * from.width + (x0 - fx)) * 4],
                    static_cast<std::size_t>(x1 - x0) * 4,
                    &to.pixels[(static_cast<std::size_t>(y - ty) * to.width + (x0 - tx)) * 4]);
}
bool inside(const Texture::Patch& a, const Texture::Patch& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.pixels.width <= b.x + b.pixels.width &&
           a.y + a.pixels.height <= b.y + b.pixels.height;
}
}  // namespace

// Each kept write holds what its place shows now, so the order they are laid over in does not
// matter: a new write goes into every kept one it touches, replaces those it covers, and is kept
// itself unless one of them already holds its whole place. Past the band's own size they become one
// picture of the band, so a run of many levels keeps no more than that.
void Texture::keepWrite(Patch patch) {
    for (Patch& k : kept_) copyOverlap(patch.pixels, patch.x, patch.y, k.pixels, k.x, k.y);
    std::erase_if(kept_, [&patch](const Patch& k) { return inside(k, patch); });
    if (std::none_of(kept_.begin(), kept_.end(), [&patch](const Patch& k) { return inside(patch, k); }))
        kept_.push_back(std::move(patch));
    if (!hasBand()) return;
    std::size_t bytes = 0;
    for (const Patch& k : kept_) bytes += k.pixels.pixels.size();
    const std::size_t bandBytes = static_cast<std::size_t>(width_) * (height_ - bandTop_) * 4;
    if (bytes <= bandBytes || kept_.size() < 2) return;
    if (!std::all_of(kept_.begin(), kept_.end(), [this](const Patch& k) { return k.y >= bandTop_; })) return;
    // What no write reached in the band is still clear.
    Patch band{0, bandTop_, Image(width_, height_ - bandTop_)};
    for (const Patch& k : kept_) copyOverlap(k.pixels, k.x, k.y, band.pixels, band.x, band.y);
    kept_.clear();
    kept_.push_back(std::move(band));
}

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
    for (const Patch& p : kept_) bytes += p.pixels.pixels.capacity();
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
    if (!hasPixels()) return;
    if (keepWrites && hasBand()) {
        // The band's pictures come from no file: the rows in use stay, to be laid over it again.
        auto keepRows = [this](int from, int to) {
            if (to <= from) return;
            Image rows(width_, to - from);
            std::copy_n(&image_.pixels[static_cast<std::size_t>(from) * width_ * 4], rows.pixels.size(), rows.pixels.begin());
            keepWrite({0, from, std::move(rows)});
        };
        const int shelfTop = height_ - levelShelfHeight_;
        keepRows(bandTop_, std::min(bandBottomUsed(), shelfTop));
        keepRows(std::max(shelfTop, bandBottomUsed()), height_);
    }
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
        if (keepWrites) keepWrite({x, y, src});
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

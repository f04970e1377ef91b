/*
 * Turns a texture rectangle and a tint into a recoloured cell and caches it for later draws.
 * textureFor looks the cell up first; on a miss it takes the source texels from sourcePixels,
 * recolours them, finds room through place and writes them there. Kept texels let new tints be
 * made after a texture drops its pixels, provided keepSource or an earlier tint copied them in
 * time. ProgramCache holds the programs by name.
 */
#include "engine/render/Program.h"

#include "engine/render/Recolour.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

namespace {
// Origins are truncated and sizes rounded: x 12.9 gives 12, width 31.6 gives 32. Saving, looking
// up and recolouring all use this conversion, so equal rectangles give equal keys.
PixelRect texelsOf(const Rect& rect) {
    return {int(rect.origin.x), int(rect.origin.y), int(rect.size.width + 0.5f), int(rect.size.height + 0.5f)};
}
}  // namespace

RecolourProgram* RecolourProgram::create() { return createAutoreleased<RecolourProgram>(); }

const Image* RecolourProgram::sourcePixels(Texture* source, const PixelRect& r) {
    auto key = std::make_pair(static_cast<const Texture*>(source), RectKey{r.x, r.y, r.w, r.h});
    // Kept texels are looked up before hasPixels is asked, since the texture may have dropped its
    // own since.
    if (auto it = sources_.find(key); it != sources_.end()) return &it->second;
    if (!source->hasPixels()) return nullptr;
    const Image& img = source->getImage();
    if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > img.width || r.y + r.h > img.height) return nullptr;
    Image copy(r.w, r.h);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) copy.set(x, y, img.at(r.x + x, r.y + y));
    // The maps are keyed by address. Holding a reference stops a new texture from taking a freed
    // one's address and matching its old entries.
    held_[source] = source;
    // Map nodes don't move on insertion, so the returned pointer lasts until clear.
    return &sources_.emplace(key, std::move(copy)).first->second;
}

bool RecolourProgram::keepSource(Texture* source, const Rect& rect) {
    return source && sourcePixels(source, texelsOf(rect)) != nullptr;
}

bool RecolourProgram::hasSource(const Texture* source, const Rect& rect) const {
    const PixelRect r = texelsOf(rect);
    return sources_.count(std::make_pair(source, RectKey{r.x, r.y, r.w, r.h})) != 0;
}

RecolourProgram::Cell RecolourProgram::place(Texture* source, const Image& cell) {
    // The band is reserved when the sheet loads, never here: quads of the sheet already batched
    // this frame would point at the wrong rows of a texture that grew under them.
    if (source->hasBand())
        if (PixelRect at = source->allocateInBand(cell.width, cell.height); !at.empty()) return {source, at};
    for (const auto& page : pages_)
        if (PixelRect at = page->allocateInBand(cell.width, cell.height); !at.empty()) return {page, at};
    // A cell larger than the usual page gets a page to suit: 600 by 520 gives max(512, 604, 525) =
    // 604. The page starts with one row and reserves the other side - 1 as its band.
    const int side = std::max({kPageSize, cell.width + 4, cell.height + 5});
    RefPtr<Texture> page(Texture::createWithImage(Image(side, 1), source->getName() + "#recolour"));
    page->reserveBand(side - 1);
    pages_.push_back(page);
    return {page, page->allocateInBand(cell.width, cell.height)};
}

Texture* RecolourProgram::textureFor(Texture* source, Rect& rect, Color3B tint) {
    if (!source) return nullptr;
    // Black means no recolouring, so neither a cell nor source texels are needed.
    if (tint.r == 0 && tint.g == 0 && tint.b == 0) return source;
    const PixelRect r = texelsOf(rect);
    const Key key{source, RectKey{r.x, r.y, r.w, r.h}, tint.r, tint.g, tint.b};
    auto it = cells_.find(key);
    if (it == cells_.end()) {
        const Image* texels = sourcePixels(source, r);
        if (!texels) {
            // Nothing to recolour from: the frame as it is, grey. Said once per picture.
            if (std::find(toldBare_.begin(), toldBare_.end(), source) == toldBare_.end()) {
                toldBare_.push_back(source);
                log("RecolourProgram: \"%s\" kept no texels of the frame at %d,%d to recolour", source->getName().c_str(),
                    r.x, r.y);
            }
            return source;
        }
        Image cell(r.w, r.h);
        recolourRect(*texels, cell, {0, 0, r.w, r.h}, tint);
        Cell placed = place(source, cell);
        // With no room found, nothing is cached and rect is still the caller's, so the source is
        // drawn unchanged.
        if (placed.at.empty()) return source;
        placed.texture->writePixels(placed.at.x, placed.at.y, cell);
        it = cells_.emplace(key, std::move(placed)).first;
    }
    const Cell& c = it->second;
    rect = Rect(float(c.at.x), float(c.at.y), float(c.at.w), float(c.at.h));
    return c.texture.get();
}

void RecolourProgram::clear() {
    cells_.clear();
    sources_.clear();
    held_.clear();
    pages_.clear();
    toldBare_.clear();
}

std::size_t RecolourProgram::getMemoryBytes() const {
    std::size_t bytes = 0;
    for (const auto& page : pages_) bytes += page->getMemoryBytes();
    // Capacity counts the memory allocated, which can exceed the bytes in use.
    for (const auto& [key, image] : sources_) bytes += image.pixels.capacity();
    return bytes;
}

std::size_t RecolourProgram::getBandBytes() const {
    std::size_t bytes = 0;
    for (const auto& [texture, held] : held_)
        if (held->hasBand())
            bytes += std::size_t(held->getPixelsWide()) * (held->getPixelsHigh() - held->getBandTop()) * 4 *
                     ((held->hasPixels() ? 1 : 0) + (held->getDeviceTexture() ? 1 : 0));
    return bytes;
}

ProgramCache::ProgramCache() { addProgram(RecolourProgram::create(), RecolourProgram::kName); }

void ProgramCache::addProgram(Program* program, const std::string& name) {
    // An existing name is replaced, which drops the cache's reference to the old program; null
    // leaves the entry alone.
    if (program) programs_[name] = program;
}

Program* ProgramCache::getProgram(const std::string& name) const {
    auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : it->second.get();
}

}  // namespace eng

/*
 * Collects the scene's textured triangles into batches, records them as a list of device commands,
 * and at the end of the frame draws that list only if it differs from what the output shows. Draws
 * pass through toOutput and batchFor into open batches; flush turns these into commands, and a
 * clip change flushes first so that draws stay under the clip they were made in. endFrame closes
 * what is still open, hashes the recording and calls present, which replays it whole or within the
 * changed area. The recording then moves from frame_ to shown_ as the next comparison's other
 * half. frame_, shown_, the open batches and the clip stack are the state these steps share.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"

namespace eng {

// Beyond dst, src matters only when dst is kOne. Not every mode survives the round trip through
// fromMode: Replace becomes {kOne, kZero}, which reads back as Normal.
BlendMode BlendFunc::toMode() const {
    if (dst == kOne) return src == kDstColor ? BlendMode::Lighten : BlendMode::Additive;
    return BlendMode::Normal;
}

BlendFunc BlendFunc::fromMode(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive: return {kSrcAlpha, kOne};
        case BlendMode::Lighten: return {kDstColor, kOne};
        case BlendMode::Replace: return {kOne, kZero};
        case BlendMode::Normal: break;
    }
    return {kSrcAlpha, kOneMinusSrcAlpha};
}

Renderer::Renderer() { batches_.reserve(kLookBack * 4); }

Renderer::~Renderer() = default;

// Scales by the tighter side and centres the rest. A design of 800 x 600 on 1920 x 1080 gives s =
// min(2.4, 1.8) = 1.8, ox = 240 and oy = 0, so design (0,0) lands at (240, 1080) and (800,600) at
// (1680, 0). An empty design or output falls back to one point per pixel, y still flipped.
AffineTransform Renderer::fitDesign(Size design, int pixelsWide, int pixelsHigh) {
    if (design.width <= 0 || design.height <= 0 || pixelsWide <= 0 || pixelsHigh <= 0)
        return {1, 0, 0, -1, 0, float(pixelsHigh)};
    float s = std::min(pixelsWide / design.width, pixelsHigh / design.height);
    float ox = (pixelsWide - design.width * s) / 2, oy = (pixelsHigh - design.height * s) / 2;
    // y up in design, y down on the output.
    return {s, 0, 0, -s, ox, pixelsHigh - oy};
}

void Renderer::beginFrame(Color4B clearColor) {
    // A frame still open is finished, and presented if it changed, before its recording is cleared
    // below.
    if (inFrame_) endFrame();
    inFrame_ = true;
    // Worked out again each frame while no transform was set, since the flip depends on the
    // output's current height.
    if (!designToPixelSet_) designToPixel_ = {1, 0, 0, -1, 0, float(getPixelsHigh())};
    current_ = {};
    clips_.clear();
    // A frame that was not presented leaves its commands in frame_, because only present swaps and
    // clears them.
    commands_.clear();
    recordedVertices_.clear();
    recordedIndices_.clear();
    Command clear{Command::Kind::Clear};
    clear.color = clearColor;
    commands_.push_back(clear);
}

void Renderer::fillRect(const Rect& rect, const Color4B& color) {
    drawQuad(nullptr, Quad::fromRect(rect, color), BlendMode::Normal);
}

void Renderer::endFrame() {
    if (additiveGroups_ > 0) {
        log("Renderer: %d additive group(s) still open at the end of the frame", additiveGroups_);
        // Whatever the nesting depth, one remaining level lets a single endAdditiveGroup reach
        // zero and release the held draws. This comes before the flush, as released draws land in
        // batches.
        additiveGroups_ = 1;
        endAdditiveGroup();
    }
    // Pending batches become commands here, so the hash below would miss them without it.
    flush();
    if (!clips_.empty()) {
        log("Renderer: %zu clip(s) still pushed at the end of the frame", clips_.size());
        clips_.clear();
    }
    ++presentStats_.frames;
    // Revisions are read at the end, not at the draw: replay uses each picture as it is now,
    // including changes made after its draw was recorded.
    for (Command& c : commands_)
        if (c.kind == Command::Kind::Draw) c.revision = c.texture ? c.texture->getRevision() : 0;
    const std::uint64_t hash = frameHash();
    // An equal hash counts only while the output still holds its picture; after invalidateOutput
    // the same frame is presented again.
    lastPresented_ = !(skipUnchanged_ && outputValid_ && hash == shownHash_);
    if (lastPresented_) {
        present();
        ++presentStats_.presented;
        shownHash_ = hash;
        outputValid_ = true;
    }
    // Kept for skipped frames too, so these counts tell what was recorded and not what reached the
    // device.
    last_ = current_;
    inFrame_ = false;
}

namespace {
// 64-bit FNV-1a over words: quick, and a changed vertex changes the sum.
struct FrameHasher {
    std::uint64_t h = 14695981039346656037ull;
    // Takes eight bytes per step where FNV-1a proper takes one, so the sums match no bytewise FNV;
    // they are compared only with each other.
    void add(std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    }
    void addBytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            // Copied rather than read through a cast pointer, which would need the data aligned
            // for 64-bit words.
            std::memcpy(&w, p + i, 8);
            add(w);
        }
        // The last 0 to 7 bytes are padded with zeros. The low byte of the length is mixed into
        // the top, so three bytes and the same three followed by a zero hash differently. For n =
        // 20 the loop takes two words and the tail four bytes.
        std::uint64_t tail = 0;
        std::memcpy(&tail, p + i, n - i);
        add(tail ^ (std::uint64_t(n) << 56));
    }
};
}  // namespace

std::uint64_t Renderer::frameHash() const {
    FrameHasher f;
    // The output's size is part of the sum, so a resize alone makes the frame count as changed.
    f.add(std::uint64_t(getPixelsWide()) << 32 | std::uint32_t(getPixelsHigh()));
    for (const Command& c : commands_) {
        f.add(std::uint64_t(c.kind) << 8 | std::uint64_t(c.mode));
        switch (c.kind) {
            case Command::Kind::Clear:
                f.add(std::uint64_t(c.color.r) | std::uint64_t(c.color.g) << 8 | std::uint64_t(c.color.b) << 16 |
                      std::uint64_t(c.color.a) << 24);
                break;
            case Command::Kind::Clip:
                f.add(std::uint64_t(std::uint32_t(c.clip.x)) << 32 | std::uint32_t(c.clip.y));
                f.add(std::uint64_t(std::uint32_t(c.clip.w)) << 32 | std::uint32_t(c.clip.h));
                break;
            case Command::Kind::NoClip: break;
            case Command::Kind::Draw:
                f.add(c.revision);
                // Floats are hashed by their bits: 0 and -0 count as different, which costs a
                // redraw and no wrong picture.
                f.addBytes(recordedVertices_.data() + c.firstVertex, c.vertexCount * sizeof(Vertex));
                f.addBytes(recordedIndices_.data() + c.firstIndex, c.indexCount * sizeof(int));
                break;
        }
    }
    return f.h;
}

namespace {
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet get size 0, not a negative one: x ranges 0..10 and 20..30 give
    // x1 - x0 = -10, clamped to 0.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

void Renderer::replay(const PixelRect* only) {
    // Redrawing a part: every clip narrows to it, and the clear fills only it.
    bool hidden = false;
    // When a clip misses the part entirely, the device keeps its former clip and hidden makes the
    // loop skip draws until the next clip command. In a whole replay hidden stays false.
    auto clipTo = [&](const PixelRect* clip) {
        if (!only) return deviceSetClip(clip);
        const PixelRect r = clip ? intersect(*clip, *only) : *only;
        hidden = r.empty();
        if (!hidden) deviceSetClip(&r);
    };
    clipTo(nullptr);
    for (const Command& c : commands_) {
        switch (c.kind) {
            case Command::Kind::Clear:
                if (!only) {
                    deviceClear(c.color);
                } else if (!hidden) {
                    // deviceClear takes no rectangle, so the part is filled with two triangles.
                    // Replace makes the clear colour overwrite the kept copy's old pixels even
                    // when it is not opaque.
                    const float x0 = float(only->x), y0 = float(only->y), x1 = x0 + only->w, y1 = y0 + only->h;
                    const Vertex v[4] = {{x0, y0, c.color}, {x1, y0, c.color}, {x0, y1, c.color}, {x1, y1, c.color}};
                    const int idx[6] = {0, 1, 2, 2, 1, 3};
                    deviceDrawGeometry(nullptr, BlendMode::Replace, v, 4, idx, 6);
                }
                break;
            case Command::Kind::Clip: clipTo(&c.clip); break;
            case Command::Kind::NoClip: clipTo(nullptr); break;
            case Command::Kind::Draw:
                if (!hidden)
                    deviceDrawGeometry(c.texture, c.mode, recordedVertices_.data() + c.firstVertex, int(c.vertexCount),
                                       recordedIndices_.data() + c.firstIndex, int(c.indexCount));
                break;
        }
    }
    // Leaves the device unclipped, so the last clip does not carry over to what is drawn next.
    deviceSetClip(nullptr);
}

// Walks this frame's commands beside those of the shown one. False means the two cannot be
// compared and all must be redrawn; true with an empty area means nothing differs.
bool Renderer::changedArea(PixelRect& area) const {
    const int w = getPixelsWide(), h = getPixelsHigh();
    if (!outputValid_ || shown_.wide != w || shown_.high != h || shown_.commands.size() != commands_.size())
        return false;
    Bounds changed;
    auto addDraw = [&changed](const Recording& r, const Command& c) {
        for (std::size_t i = 0; i < c.vertexCount; ++i) changed.add(r.vertices[c.firstVertex + i].x, r.vertices[c.firstVertex + i].y);
    };
    for (std::size_t k = 0; k < commands_.size(); ++k) {
        const Command& now = commands_[k];
        const Command& was = shown_.commands[k];
        if (now.kind != was.kind) return false;
        switch (now.kind) {
            case Command::Kind::Clear:
                if (!(now.color == was.color)) return false;
                break;
            case Command::Kind::Clip:
                if (!(now.clip == was.clip)) return false;
                break;
            case Command::Kind::NoClip: break;
            case Command::Kind::Draw: {
                // Each pixel is made by the draws over it, in order: a draw that changed changes only
                // the pixels under it, before or now.
                if (now.texture != was.texture || now.revision != was.revision || now.mode != was.mode ||
                    now.vertexCount != was.vertexCount || now.indexCount != was.indexCount) {
                    // Offsets in a command refer to its own recording, so the new draw is looked
                    // up in frame_ and the old one in shown_.
                    addDraw(frame_, now);
                    addDraw(shown_, was);
                    break;
                }
                // Indices count from the draw's own first vertex, so a draw still compares equal
                // when an earlier one grew and shifted its place in the buffers.
                const Vertex* nv = frame_.vertices.data() + now.firstVertex;
                const Vertex* wv = shown_.vertices.data() + was.firstVertex;
                const int* ni = frame_.indices.data() + now.firstIndex;
                const int* wi = shown_.indices.data() + was.firstIndex;
                for (std::size_t t = 0; t + 2 < now.indexCount; t += 3) {
                    bool same = true;
                    for (int j = 0; j < 3 && same; ++j)
                        same = ni[t + j] == wi[t + j] && std::memcmp(&nv[ni[t + j]], &wv[wi[t + j]], sizeof(Vertex)) == 0;
                    if (same) continue;
                    for (int j = 0; j < 3; ++j) {
                        // Both positions are added, so that a moved sprite is also erased where it
                        // was. One going from x 10..20 to 14..24 changes 10..24, which the
                        // rounding below widens to 9..25.
                        changed.add(nv[ni[t + j]].x, nv[ni[t + j]].y);
                        changed.add(wv[wi[t + j]].x, wv[wi[t + j]].y);
                    }
                }
                break;
            }
        }
    }
    if (changed.empty()) {
        area = {};
        return true;
    }
    // Whole pixels, and one more each side: an edge through a pixel may light it.
    const int x0 = std::max(0, int(std::floor(changed.x0)) - 1), y0 = std::max(0, int(std::floor(changed.y0)) - 1);
    // Clamped to the output, since vertices may lie outside it; a change wholly off screen ends
    // with a width or height of 0.
    const int x1 = std::min(w, int(std::ceil(changed.x1)) + 1), y1 = std::min(h, int(std::ceil(changed.y1)) + 1);
    area = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return true;
}

void Renderer::present() {
    const int w = getPixelsWide(), h = getPixelsHigh();
    PixelRect area;
    // Redrawn in part only when the part is small; a run of frames that change much (play, a drag)
    // soon goes straight to the output, without the copy's extra pass.
    constexpr int kWholeFramesBeforeDirect = 3;
    // At most half the output counts as small: 1,036,800 pixels of 1920 x 1080. The product is
    // taken in 64 bits so that it cannot overflow int.
    const bool small = changedArea(area) && std::int64_t(area.w) * area.h * 2 <= std::int64_t(w) * h;
    wholeRun_ = small ? 0 : wholeRun_ + 1;
    // A valid copy is kept up through three large frames in a row; the fourth goes directly to the
    // output and gives the copy up. The next small change then draws whole into the copy once, and
    // small changes after that are redrawn in part.
    const bool useCopy = redrawInPart_ && (small || (keptValid_ && wholeRun_ <= kWholeFramesBeforeDirect));
    if (useCopy && deviceDrawIntoKeptCopy(true)) {
        const bool inPart = keptValid_ && small;
        lastRedrawn_ = inPart ? area : PixelRect{0, 0, w, h};
        // With nothing changed the copy is already right and is merely shown again.
        if (!inPart || !area.empty()) replay(inPart ? &area : nullptr);
        if (inPart) ++presentStats_.redrawnInPart;
        keptValid_ = true;
        deviceDrawIntoKeptCopy(false);
        deviceShowKeptCopy();
    } else {
        // Sends the device calls back to the output before the direct replay.
        if (keptValid_) deviceDrawIntoKeptCopy(false);
        keptValid_ = false;
        lastRedrawn_ = {0, 0, w, h};
        replay();
    }
    devicePresent();
    // Swaps the contents, not the objects: commands_, recordedVertices_ and recordedIndices_ are
    // references into frame_ and stay bound to it.
    std::swap(frame_, shown_);
    // The frame's buffers go back to the recorder; shown_ keeps what the output shows.
    frame_.clear();
    shown_.wide = w;
    shown_.high = h;
}

void Renderer::Bounds::add(float x, float y) {
    // The first point replaces the empty marker (x1 below x0), so the default corner at 0 does not
    // stretch the bounds.
    if (empty()) {
        x0 = x1 = x;
        y0 = y1 = y;
        return;
    }
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
}

void Renderer::Bounds::add(const Bounds& b) {
    if (b.empty()) return;
    add(b.x0, b.y0);
    add(b.x1, b.y1);
}

bool Renderer::Bounds::touches(const Bounds& b) const {
    if (empty() || b.empty()) return false;
    // A pixel of margin: a triangle edge through a pixel's centre may light it on either side.
    constexpr float kMargin = 1;
    // Boxes less than one pixel apart count as touching: edges at 19.5 and 20 do, edges at 19 and
    // 20 do not.
    return x0 < b.x1 + kMargin && b.x0 < x1 + kMargin && y0 < b.y1 + kMargin && b.y0 < y1 + kMargin;
}

// The result stays in scratch_ until the next call overwrites it, so callers copy it into their
// batch at once.
Renderer::Bounds Renderer::toOutput(const Vertex* vertices, std::size_t count, BlendMode mode) {
    scratch_.resize(count);
    Bounds bounds;
    for (std::size_t i = 0; i < count; ++i) {
        Vertex out = vertices[i];
        const Vec2 p = designToPixel_.apply({out.x, out.y});
        out.x = p.x;
        out.y = p.y;
        if (mode == BlendMode::Lighten) {
            // Drawn as a multiply with zero alpha (src * dst + dst), so the opacity goes into the colour.
            auto scale = [a = out.color.a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
            // Rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100, and alpha 255
            // leaves the colour as it was.
            out.color = {scale(out.color.r), scale(out.color.g), scale(out.color.b), 0};
        }
        bounds.add(out.x, out.y);
        scratch_[i] = out;
    }
    return bounds;
}

// Joining an earlier batch moves the draw ahead of the batches passed over, which is allowed only
// because none of them touches it. The pointer returned holds until the next call, as adding a
// batch may move them all.
Renderer::Batch* Renderer::batchFor(Texture* texture, BlendMode mode, const Bounds& bounds) {
    if (!clips_.empty() && clips_.back().empty()) return nullptr;  // clipped away entirely
    // Back over the held batches: one of this kind takes the draw when none after it lies beneath.
    for (std::size_t k = openBatches_, looked = 0; k > 0 && looked < kLookBack; --k, ++looked) {
        Batch& b = batches_[k - 1];
        // Tested before the overlap: the draw is appended at the end of the batch, so it still
        // comes after what it covers there.
        if (b.texture == texture && b.mode == mode) {
            b.bounds.add(bounds);
            return &b;
        }
        if (b.bounds.touches(bounds)) break;
    }
    // Batches beyond openBatches_ are left from earlier flushes and are taken again with their
    // buffers; a new one is added only when none is left.
    if (openBatches_ == batches_.size()) batches_.emplace_back();
    Batch& b = batches_[openBatches_++];
    b.texture = texture;
    b.mode = mode;
    b.vertices.clear();
    b.indices.clear();
    b.bounds = bounds;
    return &b;
}

// Copies the geometry, still in design points, so the caller's arrays need not last until the
// group ends. The transform is applied on release.
void Renderer::hold(Texture* texture, const Vertex* vertices, std::size_t vertexCount, const int* indices,
                    std::size_t indexCount) {
    // Texture objects outlive the frame (the scene holds them), so the pointer is enough.
    held_.push_back({texture, heldVertices_.size(), vertexCount, heldIndices_.size(), indexCount});
    heldVertices_.insert(heldVertices_.end(), vertices, vertices + vertexCount);
    heldIndices_.insert(heldIndices_.end(), indices, indices + indexCount);
}

void Renderer::endAdditiveGroup() {
    // An end without a begin is ignored, and an inner end only lowers the count. At zero, holds()
    // is false, so the draws released below go to batches and are not held again.
    if (additiveGroups_ == 0 || --additiveGroups_ > 0) return;
    // The lists are moved out first, so the loop reads from buffers that no draw call touches.
    std::vector<HeldDraw> draws;
    draws.swap(held_);
    std::vector<Vertex> vertices;
    vertices.swap(heldVertices_);
    std::vector<int> indices;
    indices.swap(heldIndices_);
    for (const HeldDraw& d : draws)
        drawTriangles(d.texture, vertices.data() + d.firstVertex, d.vertexCount, indices.data() + d.firstIndex,
                      d.indexCount, BlendMode::Additive);
    // The buffers are kept for the next frame's group.
    heldVertices_.swap(vertices);
    heldVertices_.clear();
    heldIndices_.swap(indices);
    heldIndices_.clear();
    held_.swap(draws);
    held_.clear();
}

void Renderer::drawQuad(Texture* texture, const Quad& q, BlendMode mode) {
    // This order fits the indices used below: 0, 1, 2 is the lower-left triangle and 2, 1, 3 the
    // upper-right one.
    const Vertex v[4] = {q.bl, q.br, q.tl, q.tr};
    if (holds(mode)) {
        const int idx[6] = {0, 1, 2, 2, 1, 3};
        // Released later through drawTriangles, so a held quad counts in the triangles but not in
        // the quads.
        hold(texture, v, 4, idx, 6);
        return;
    }
    // Lighten is drawn with zero vertex alpha, so the texture's alpha must already be in its
    // colours. Swapping before batchFor also makes the premultiplied texture the one batches are
    // matched by.
    if (texture && mode == BlendMode::Lighten) texture = texture->getPremultiplied();
    if (!clips_.empty() && clips_.back().empty()) return;
    const Bounds bounds = toOutput(v, 4, mode);
    Batch* b = batchFor(texture, mode, bounds);
    if (!b) return;
    const int base = static_cast<int>(b->vertices.size());
    b->vertices.insert(b->vertices.end(), scratch_.begin(), scratch_.end());
    // Shifted past the vertices already in the batch: its second quad has base 4 and gets 4, 5, 6,
    // 6, 5, 7.
    const int idx[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
    b->indices.insert(b->indices.end(), idx, idx + 6);
    ++current_.quads;
    current_.triangles += 2;
}

void Renderer::drawTriangles(Texture* texture, const Vertex* vertices, std::size_t vertexCount,
                             const int* indices, std::size_t indexCount, BlendMode mode) {
    if (vertexCount == 0 || indexCount < 3) return;
    if (holds(mode)) {
        hold(texture, vertices, vertexCount, indices, indexCount);
        return;
    }
    if (texture && mode == BlendMode::Lighten) texture = texture->getPremultiplied();
    if (!clips_.empty() && clips_.back().empty()) return;
    // Leftover indices that make no whole triangle are dropped: 7 indices draw two triangles.
    const std::size_t usable = indexCount - indexCount % 3;
    // Everything is checked before anything is added, so one bad index drops the whole call. Once
    // shifted by base, it could otherwise reach another draw's vertices or run past the buffer.
    for (std::size_t i = 0; i < usable; ++i)
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertexCount) {
            log("Renderer: triangle index %d out of range (%zu vertices), triangles dropped", indices[i], vertexCount);
            return;
        }
    const Bounds bounds = toOutput(vertices, vertexCount, mode);
    Batch* b = batchFor(texture, mode, bounds);
    if (!b) return;
    const int base = static_cast<int>(b->vertices.size());
    b->vertices.insert(b->vertices.end(), scratch_.begin(), scratch_.end());
    for (std::size_t i = 0; i < usable; ++i) b->indices.push_back(base + indices[i]);
    current_.triangles += static_cast<int>(usable / 3);
}

// Replace needs all of it: a Normal batch, an opaque texture or none, and full alpha at each
// vertex. A single translucent vertex keeps the whole batch blending.
BlendMode Renderer::deviceMode(const Batch& b) const {
    if (!replaceOpaque_ || b.mode != BlendMode::Normal || (b.texture && !b.texture->isOpaque())) return b.mode;
    for (const Vertex& v : b.vertices)
        if (v.color.a != 255) return b.mode;
    return BlendMode::Replace;
}

void Renderer::flush() {
    for (std::size_t k = 0; k < openBatches_; ++k) {
        Batch& b = batches_[k];
        if (b.indices.empty()) continue;
        Command draw{Command::Kind::Draw};
        // Decided here because the batch is now complete; a later draw could still have brought in
        // a translucent vertex.
        draw.mode = deviceMode(b);
        if (draw.mode == BlendMode::Replace) ++current_.replaceDrawCalls;
        draw.texture = b.texture;
        draw.firstVertex = recordedVertices_.size();
        draw.vertexCount = b.vertices.size();
        draw.firstIndex = recordedIndices_.size();
        draw.indexCount = b.indices.size();
        // Indices are copied unchanged, counting from the batch's own start; replay adds
        // firstVertex to the vertex pointer instead.
        recordedVertices_.insert(recordedVertices_.end(), b.vertices.begin(), b.vertices.end());
        recordedIndices_.insert(recordedIndices_.end(), b.indices.begin(), b.indices.end());
        commands_.push_back(draw);
        ++current_.drawCalls;
    }
    // Closes the batches without freeing them. Later draws cannot join one from before the flush,
    // which keeps them on their side of a clip change.
    openBatches_ = 0;
}

void Renderer::pushClip(const Rect& worldRect) {
    // Draws made so far must be recorded before the new clip command, or they would be cut by it.
    flush();
    Rect box = designToPixel_.applyToRect(worldRect);
    // Edges round to the nearest pixel, each on its own: 10.4 to 20.6 becomes 10 to 21, a width of
    // 11.
    int x0 = static_cast<int>(std::lround(box.getMinX())), y0 = static_cast<int>(std::lround(box.getMinY()));
    int x1 = static_cast<int>(std::lround(box.getMaxX())), y1 = static_cast<int>(std::lround(box.getMaxY()));
    if (!clips_.empty()) {
        const PixelRect& p = clips_.back();
        x0 = std::max(x0, p.x);
        y0 = std::max(y0, p.y);
        x1 = std::min(x1, p.x + p.w);
        y1 = std::min(y1, p.y + p.h);
    }
    // A clip that hides everything is pushed too, with size 0, so that each pushClip keeps its
    // matching popClip.
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void Renderer::popClip() {
    if (clips_.empty()) {
        log("Renderer: popClip without a pushed clip");
        return;
    }
    // Draws made under the clip are recorded before it is lifted.
    flush();
    clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (clips_.empty()) {
        commands_.push_back({Command::Kind::NoClip});
    } else if (!clips_.back().empty()) {
        // An empty clip records no command: batchFor refuses draws while it is on top, so none
        // needs it, and the pop that uncovers a visible clip records that one again.
        Command clip{Command::Kind::Clip};
        clip.clip = clips_.back();
        commands_.push_back(clip);
    }
}

}  // namespace eng

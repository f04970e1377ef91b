// What every backend's text shares: lines laid out under each other, the outline under the fill,
// the soft shadow, and the cache of text textures. The faces themselves are the backend's
// (setLines).
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {

// Box blur of the alpha channel, radius r, run twice for a softer edge.
void blurAlpha(Image& img, int r) {
    // A radius of 0 leaves the picture as it is; an empty one has nothing to average.
    if (r <= 0 || img.empty()) return;
    std::vector<int> a(static_cast<std::size_t>(img.width) * img.height), tmp(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = img.pixels[i * 4 + 3];
    // Averages along one axis from src into dst; running it across and then down gives a square
    // blur for the cost of two strips per pixel.
    auto pass = [&](std::vector<int>& src, std::vector<int>& dst, bool horizontal) {
        int w = img.width, h = img.height, len = horizontal ? w : h, lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int k) -> int& {
                return horizontal ? src[static_cast<std::size_t>(l) * w + k] : src[static_cast<std::size_t>(k) * w + l];
            };
            for (int k = 0; k < len; ++k) {
                int sum = 0, n = 0;
                for (int j = std::max(0, k - r); j <= std::min(len - 1, k + r); ++j) sum += at(j), ++n;
                (horizontal ? dst[static_cast<std::size_t>(l) * w + k] : dst[static_cast<std::size_t>(k) * w + l]) =
                    (sum + n / 2) / n;
            }
        }
    };
    // The second pass writes back into a, so each round ends with its result there.
    for (int i = 0; i < 2; ++i) {
        pass(a, tmp, true);
        pass(tmp, a, false);
    }
    for (std::size_t i = 0; i < a.size(); ++i) img.pixels[i * 4 + 3] = static_cast<uint8_t>(a[i]);
}

// Replaces the colour of every pixel and scales its alpha by c.a, rounded to nearest: 128 under
// c.a 128 becomes 64, and c.a 255 keeps alpha exactly.
void tint(Image& img, Color4B c) {
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = c.r;
        img.pixels[i + 1] = c.g;
        img.pixels[i + 2] = c.b;
        img.pixels[i + 3] = static_cast<uint8_t>((img.pixels[i + 3] * c.a + 127) / 255);
    }
}

}  // namespace

Image Font::render(const std::string& text, const TextStyle& style) {
    if (text.empty() || style.fontSize <= 0) return {};
    std::vector<std::string> lines;
    // A newline at the end yields a last empty line, which still takes its height: "a\n" gives "a"
    // and "".
    for (std::size_t start = 0;;) {
        std::size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const int ow = std::max(0, style.outlineWidth);
    int lineSkip = 0;
    // Each line in white (fill) and, with an outline, its widened shape.
    std::vector<Image> fills, outlines;
    // Both lists need one entry per line, even without an outline, because the drawing loop
    // indexes them together.
    if (!setLines(lines, style, fills, outlines, lineSkip) || fills.size() != lines.size() ||
        outlines.size() != lines.size())
        return {};
    int bodyW = 0;
    for (const Image& fill : fills) bodyW = std::max(bodyW, fill.width + 2 * ow);
    // Lines advance by lineSkip and share one outline margin: three lines of 20 with an outline of
    // 2 make 64.
    const int bodyH = lineSkip * static_cast<int>(lines.size()) + 2 * ow;
    if (bodyW <= 0) return {};

    // The body: outline under fill, lines aligned within the widest.
    Image body(bodyW, bodyH);
    for (std::size_t i = 0; i < fills.size(); ++i) {
        Image& fill = fills[i];
        Image& outline = outlines[i];
        if (fill.empty()) continue;
        int lineW = fill.width + 2 * ow;
        int x = style.align == TextHAlign::Left ? 0 : style.align == TextHAlign::Right ? bodyW - lineW : (bodyW - lineW) / 2;
        int y = static_cast<int>(i) * lineSkip;
        // The outline goes first, at the line's corner; the fill lands on top, moved in by ow so
        // that it sits centred in the wider shape.
        if (!outline.empty()) {
            tint(outline, style.outlineColor);
            body.blendFrom(outline, x, y);
        }
        tint(fill, style.color);
        body.blendFrom(fill, x + ow, y + ow);
    }
    if (!style.shadow) return body;

    // Shadow: the body's shape in the shadow colour, blurred, offset (y up in points).
    const int blur = std::max(0, style.shadowBlur);
    const int dx = static_cast<int>(std::lround(style.shadowOffset.x));
    const int dy = -static_cast<int>(std::lround(style.shadowOffset.y));
    // Each side grows only by what the shadow reaches past the body. Blur 3 with offset (2, -2)
    // gives dx = dy = 2, so left and top get 1, right and bottom 5, and the shadow is drawn at (0,
    // 0) with the body at (1, 1).
    const int padL = std::max(0, blur - dx), padR = std::max(0, blur + dx);
    const int padT = std::max(0, blur - dy), padB = std::max(0, blur + dy);
    Image shadow(bodyW + 2 * blur, bodyH + 2 * blur);
    shadow.blendFrom(body, blur, blur);
    // Alpha 255 leaves the shape's alpha whole for the blur; the shadow's own alpha is applied
    // once, afterwards.
    tint(shadow, {style.shadowColor.r, style.shadowColor.g, style.shadowColor.b, 255});
    blurAlpha(shadow, blur);
    tint(shadow, style.shadowColor);
    Image out(bodyW + padL + padR, bodyH + padT + padB);
    out.blendFrom(shadow, padL + dx - blur, padT + dy - blur);
    out.blendFrom(body, padL, padT);
    return out;
}

// The cache owns the result: a caller that takes no reference may lose it at a later trim or
// clear. A hit is moved to the front, which keeps the list ordered by last use.
Texture* Font::textureFor(const std::string& text, const TextStyle& style) {
    for (auto it = lru_.begin(); it != lru_.end(); ++it) {
        if (it->text == text && it->style == style) {
            lru_.splice(lru_.begin(), lru_, it);
            return lru_.front().texture.get();
        }
    }
    Image img = render(text, style);
    // Failures are not cached, so such a text is rendered again at each call.
    if (img.empty()) return nullptr;
    RefPtr<Texture> t(Texture::createWithImage(std::move(img), "text:" + text));
    lru_.push_front({text, style, t});
    // While t lives the new texture has a second reference, so this trim counts it as in use.
    trimCache();
    return t.get();
}

void Font::trimCache() {
    // A text is in use while a node holds its texture besides the cache.
    auto unused = [](const Entry& e) { return e.texture->getReferenceCount() == 1; };
    std::size_t unusedBytes = 0;
    for (const Entry& e : lru_)
        if (unused(e)) unusedBytes += e.texture->getMemoryBytes();
    // Walks from the oldest entry and stops once both limits hold. With a budget of 512 KB and two
    // unused texts of 300 KB, the older goes and 300 KB stay.
    for (auto it = lru_.end(); it != lru_.begin() && (unusedBytes > unusedBudget_ || lru_.size() > capacity_);) {
        --it;
        if (unused(*it)) unusedBytes -= it->texture->getMemoryBytes();
        else if (lru_.size() <= capacity_) continue;  // shown: dropping it here would free nothing
        // Over capacity even a shown text is dropped; its node keeps the texture alive, but asking
        // for that text again renders a second one.
        it = lru_.erase(it);
    }
}

void Font::setUnusedBudget(std::size_t bytes) {
    unusedBudget_ = bytes;
    trimCache();
}

// At least one entry must fit, or textureFor would trim away the texture it is about to return.
void Font::setCacheCapacity(std::size_t entries) {
    capacity_ = std::max<std::size_t>(1, entries);
    trimCache();
}

void Font::clearCache() { lru_.clear(); }

// Counts shown and unused texts alike, but not textures that left the cache while a node still
// holds them.
std::size_t Font::getMemoryBytes() const {
    std::size_t bytes = 0;
    for (const Entry& e : lru_) bytes += e.texture ? e.texture->getMemoryBytes() : 0;
    return bytes;
}

}  // namespace eng

// Font on SDL_ttf and fontconfig.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Font.h"

namespace eng {

namespace {

// Code points of UTF-8 text; bad bytes become U+FFFD.
std::vector<uint32_t> codePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // The lead byte's top bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 matches no case and gives 0.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the string is also bad. Only one byte is skipped, so a
        // trailing E2 82 becomes two U+FFFD.
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length bits and each further byte adds six. C3 A9 gives 3, then 3 <<
        // 6 | 0x29 = 0xE9.
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Takes the surface SDL_ttf made; both it and its converted copy are freed on every path.
Image fromSurface(SDL_Surface* made) {
    using Owned = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    Owned s(made, &SDL_FreeSurface);
    Image out;
    // A null surface becomes an empty image, which render leaves out.
    if (!s) return out;
    Owned rgba(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    if (!rgba) return out;
    out = Image(rgba->w, rgba->h);
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4, &out.pixels[static_cast<std::size_t>(y) * rgba->w * 4]);
    SDL_UnlockSurface(rgba.get());
    return out;
}

// Box blur of the alpha channel, radius r, run twice for a softer edge.
void blurAlpha(Image& img, int r) {
    if (r <= 0 || img.empty()) return;
    std::vector<int> a(static_cast<std::size_t>(img.width) * img.height), tmp(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = img.pixels[i * 4 + 3];
    auto pass = [&](std::vector<int>& src, std::vector<int>& dst, bool horizontal) {
        int w = img.width, h = img.height, len = horizontal ? w : h, lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int k) -> int& {
                return horizontal ? src[static_cast<std::size_t>(l) * w + k] : src[static_cast<std::size_t>(k) * w + l];
            };
            for (int k = 0; k < len; ++k) {
                // At the edges the window is cut short and divided by the samples it really holds,
                // so the border is not darkened. With r = 1 the row 0, 0, 255 gives 85 in the
                // middle (256 / 3) and 128 at the end (256 / 2).
                int sum = 0, n = 0;
                for (int j = std::max(0, k - r); j <= std::min(len - 1, k + r); ++j) sum += at(j), ++n;
                (horizontal ? dst[static_cast<std::size_t>(l) * w + k] : dst[static_cast<std::size_t>(k) * w + l]) =
                    (sum + n / 2) / n;
            }
        }
    };
    // Each round goes across into tmp and back down into a, so the result always ends in a.
    for (int i = 0; i < 2; ++i) {
        pass(a, tmp, true);
        pass(tmp, a, false);
    }
    for (std::size_t i = 0; i < a.size(); ++i) img.pixels[i * 4 + 3] = static_cast<uint8_t>(a[i]);
}

// Replaces the colour and scales the alpha, keeping the shape. Alpha 128 under a colour alpha of
// 128 gives (16384 + 127) / 255 = 64; a colour alpha of 255 changes nothing.
void tint(Image& img, Color4B c) {
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = c.r;
        img.pixels[i + 1] = c.g;
        img.pixels[i + 2] = c.b;
        img.pixels[i + 3] = static_cast<uint8_t>((img.pixels[i + 3] * c.a + 127) / 255);
    }
}

}  // namespace

// The open faces and what is known about font files. face opens by file and size; faceFor picks
// the file for a family and a text, then calls face. Search results are remembered, empty ones
// too, so fontconfig is not asked twice for the same key.
struct Font::Faces {
    std::map<std::pair<std::string, int>, TTF_Font*> open;  // (file, size)
    // Each font file read whole once: a face reads its glyphs from memory, never from the disk
    // in the middle of a frame. A large file (a whole Chinese face) is read from the disk as needed
    // instead of costing its megabytes.
    static constexpr Sint64 kInMemoryBytes = 4 << 20;
    // An empty entry marks a file to be opened from the disk. The faces read straight from these
    // bytes, so an entry must stay unchanged while such a face is open; adding others to the map
    // does not move it.
    std::map<std::string, std::vector<unsigned char>> files;
    std::map<std::string, std::string> primary;              // family -> file
    std::map<std::pair<std::string, std::string>, std::string> fallback;  // (family, missing chars) -> file
    std::set<std::string> reported;
    bool ttfReady = false;

    Faces() {
        ttfReady = TTF_Init() == 0;
        if (!ttfReady) log("Font: SDL_ttf would not start: %s", TTF_GetError());
    }
    ~Faces() {
        // Faces are closed before SDL_ttf shuts down, and before the members, with the bytes the
        // faces read, are destroyed.
        for (auto& [key, f] : open) TTF_CloseFont(f);
        if (ttfReady) TTF_Quit();
    }

    TTF_Font* face(const std::string& file, int size) {
        auto key = std::make_pair(file, size);
        if (auto it = open.find(key); it != open.end()) return it->second;
        TTF_Font* f = nullptr;
        if (ttfReady && !file.empty()) {
            auto bytes = files.find(file);
            if (bytes == files.end()) {
                std::vector<unsigned char> data;
                if (SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb")) {
                    const Sint64 n = SDL_RWsize(in);
                    if (n > 0 && n <= kInMemoryBytes) {
                        data.resize(static_cast<std::size_t>(n));
                        // A short read is dropped, so the file is opened from the disk instead.
                        if (SDL_RWread(in, data.data(), 1, data.size()) != data.size()) data.clear();
                    }
                    SDL_RWclose(in);
                }
                bytes = files.emplace(file, std::move(data)).first;
            }
            // The 1 lets SDL_ttf close the memory stream along with the face; the bytes themselves
            // stay in files.
            f = bytes->second.empty()
                    ? TTF_OpenFont(file.c_str(), size)
                    : TTF_OpenFontRW(SDL_RWFromConstMem(bytes->second.data(), int(bytes->second.size())), 1, size);
        }
        // A failure is not stored in open, so the next call tries again, but each file is logged
        // once.
        if (!f) {
            if (reported.insert(file).second)
                log("Font: cannot open font \"%s\": %s", file.c_str(), ttfReady ? TTF_GetError() : "no SDL_ttf");
            return nullptr;
        }
        open[key] = f;
        return f;
    }

    // A face that shows every character of text: the family's own when it can, else a fallback.
    TTF_Font* faceFor(const std::string& family, int size, const std::string& text) {
        // A name with a slash is taken as a path and used as it is, with no fallback for missing
        // characters.
        bool isFile = family.find('/') != std::string::npos;
        std::string file;
        if (isFile) {
            file = family;
        } else {
            auto it = primary.find(family);
            if (it == primary.end()) it = primary.emplace(family, findFontFile(family, "")).first;
            file = it->second;
        }
        TTF_Font* f = face(file, size);
        if (!f || isFile) return f;
        // The missing code points in hex form the cache key, so different texts lacking the same
        // sequence share one search. The largest value codePoints can give has six digits, which
        // with the comma and the ending zero just fills buf.
        std::string missing;
        for (uint32_t cp : codePoints(text)) {
            if (cp == '\n' || TTF_GlyphIsProvided32(f, cp)) continue;
            char buf[8];
            int n = SDL_snprintf(buf, sizeof buf, "%X,", cp);
            missing.append(buf, n);
        }
        if (missing.empty()) return f;
        auto key = std::make_pair(family, missing);
        auto it = fallback.find(key);
        if (it == fallback.end()) it = fallback.emplace(key, findFontFile(family, text)).first;
        TTF_Font* g = face(it->second, size);
        // If the fallback cannot be opened, the text is still drawn with the family's own face.
        return g ? g : f;
    }
};

Font::Font() : faces_(std::make_unique<Faces>()) {}
Font::~Font() = default;

// The empty text lacks no characters, so this opens just the family's own face; a fallback waits
// for a text that needs it.
bool Font::prepare(const std::string& family, int size) {
    return size > 0 && faces_->faceFor(family, size, "") != nullptr;
}

std::size_t Font::getOpenFaceCount() const { return faces_->open.size(); }

std::string Font::findFontFile(const std::string& family, const std::string& text) {
    static bool ready = FcInit();
    if (!ready) return {};
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
    FcCharSet* cs = nullptr;
    if (!text.empty()) {
        cs = FcCharSetCreate();
        // Control characters, line breaks among them, are left out so that they do not steer the
        // match.
        for (uint32_t cp : codePoints(text))
            if (cp >= 0x20) FcCharSetAddChar(cs, cp);
        FcPatternAddCharSet(pat, FC_CHARSET, cs);
    }
    // FcFontMatch expects a pattern that has been through both substitutions.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        // The string belongs to match, so it is copied before match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
        FcPatternDestroy(match);
    }
    if (cs) FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
    return path;
}

Image Font::render(const std::string& text, const TextStyle& style) {
    if (text.empty() || style.fontSize <= 0) return {};
    TTF_Font* f = faces_->faceFor(style.fontName, style.fontSize, text);
    if (!f) return {};

    std::vector<std::string> lines;
    // Empty lines are kept: "a\n\nb" gives three lines, and a trailing line break adds one more
    // line of height.
    for (std::size_t start = 0;;) {
        std::size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const int ow = std::max(0, style.outlineWidth);
    const int lineSkip = TTF_FontLineSkip(f);
    const SDL_Color white{255, 255, 255, 255};

    // Each line in white (fill) and, with an outline, its widened shape.
    struct Line {
        Image fill, outline;
    };
    std::vector<Line> rendered;
    int bodyW = 0;
    for (const std::string& l : lines) {
        Line r;
        if (!l.empty()) {
            r.fill = fromSurface(TTF_RenderUTF8_Blended(f, l.c_str(), white));
            if (ow > 0) {
                // The face is shared through the cache, so the outline is set back to 0 before the
                // next line or text uses it.
                TTF_SetFontOutline(f, ow);
                r.outline = fromSurface(TTF_RenderUTF8_Blended(f, l.c_str(), white));
                TTF_SetFontOutline(f, 0);
            }
        }
        bodyW = std::max(bodyW, r.fill.width + 2 * ow);
        rendered.push_back(std::move(r));
    }
    // Two lines with a skip of 20 and an outline of 2 give 2 * 20 + 4 = 44 rows.
    const int bodyH = lineSkip * static_cast<int>(lines.size()) + 2 * ow;
    if (bodyW <= 0) return {};

    // The body: outline under fill, lines aligned within the widest.
    Image body(bodyW, bodyH);
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        Line& r = rendered[i];
        if (r.fill.empty()) continue;
        int lineW = r.fill.width + 2 * ow;
        // With a body 100 wide and a line of 60, x is 0 for left, 40 for right and 20 for centred.
        int x = style.align == TextHAlign::Left ? 0 : style.align == TextHAlign::Right ? bodyW - lineW : (bodyW - lineW) / 2;
        int y = static_cast<int>(i) * lineSkip;
        if (!r.outline.empty()) {
            tint(r.outline, style.outlineColor);
            body.blendFrom(r.outline, x, y);
        }
        tint(r.fill, style.color);
        // The outline image reaches ow further on each side, so the fill is moved in by ow to sit
        // in its middle.
        body.blendFrom(r.fill, x + ow, y + ow);
    }
    if (!style.shadow) return body;

    // Shadow: the body's shape in the shadow colour, blurred, offset (y up in points).
    const int blur = std::max(0, style.shadowBlur);
    const int dx = static_cast<int>(std::lround(style.shadowOffset.x));
    const int dy = -static_cast<int>(std::lround(style.shadowOffset.y));
    // Padding grows only on the sides where the shadow sticks out. With blur 2 and dx 3, padL is 0
    // and padR is 5, and the shadow lands at x = 0 + 3 - 2 = 1. Since padL is at least blur - dx,
    // that position is never negative; the vertical side works the same way.
    const int padL = std::max(0, blur - dx), padR = std::max(0, blur + dx);
    const int padT = std::max(0, blur - dy), padB = std::max(0, blur + dy);
    Image shadow(bodyW + 2 * blur, bodyH + 2 * blur);
    shadow.blendFrom(body, blur, blur);
    tint(shadow, {style.shadowColor.r, style.shadowColor.g, style.shadowColor.b, 255});
    blurAlpha(shadow, blur);
    // The shadow's own alpha is applied after the blur, so the averaging works on full-strength
    // values.
    tint(shadow, style.shadowColor);
    Image out(bodyW + padL + padR, bodyH + padT + padB);
    out.blendFrom(shadow, padL + dx - blur, padT + dy - blur);
    out.blendFrom(body, padL, padT);
    return out;
}

// Looks for the same text and style, moving a hit to the front so that the back holds the longest
// unused. A miss renders, stores and trims. The cache owns the result: a caller that keeps the
// pointer must take its own reference before a later trim. Null means there was nothing to draw.
Texture* Font::textureFor(const std::string& text, const TextStyle& style) {
    for (auto it = lru_.begin(); it != lru_.end(); ++it) {
        if (it->text == text && it->style == style) {
            lru_.splice(lru_.begin(), lru_, it);
            return lru_.front().texture.get();
        }
    }
    Image img = render(text, style);
    if (img.empty()) return nullptr;
    RefPtr<Texture> t(Texture::createWithImage(std::move(img), "text:" + text));
    lru_.push_front({text, style, t});
    // While t is alive the new texture has a second reference, so this trim does not count it as
    // unused.
    trimCache();
    return t.get();
}

void Font::trimCache() {
    // A text is in use while a node holds its texture besides the cache.
    auto unused = [](const Entry& e) { return e.texture->getReferenceCount() == 1; };
    std::size_t unusedBytes = 0;
    for (const Entry& e : lru_)
        if (unused(e)) unusedBytes += e.texture->getMemoryBytes();
    // Walks from the oldest entry until both limits hold. With a budget of 100 and unused textures
    // of 60 and 70, the 60 goes first and the remaining 70 fits. Over capacity, entries in use go
    // too; their textures live on through the other references.
    for (auto it = lru_.end(); it != lru_.begin() && (unusedBytes > unusedBudget_ || lru_.size() > capacity_);) {
        --it;
        if (unused(*it)) unusedBytes -= it->texture->getMemoryBytes();
        else if (lru_.size() <= capacity_) continue;  // shown: dropping it here would free nothing
        // erase returns the entry behind the removed one, so the next step back lands on the one
        // before it.
        it = lru_.erase(it);
    }
}

void Font::setUnusedBudget(std::size_t bytes) {
    unusedBudget_ = bytes;
    trimCache();
}

void Font::setCacheCapacity(std::size_t entries) {
    // At least one entry is allowed, so the text just made is not dropped by the count limit.
    capacity_ = std::max<std::size_t>(1, entries);
    trimCache();
}

void Font::clearCache() { lru_.clear(); }

std::size_t Font::getMemoryBytes() const {
    std::size_t bytes = 0;
    for (const Entry& e : lru_) bytes += e.texture ? e.texture->getMemoryBytes() : 0;
    return bytes;
}

}  // namespace eng

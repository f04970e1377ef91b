// The desktop's faces: SDL_ttf, found through fontconfig.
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
        // The lead byte's high bits give the sequence length: 0xE4 >> 4 is 14, so three bytes. A
        // stray continuation byte such as 0x80 matches no case and gets 0.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the string also counts as bad. Stepping on by one byte
        // lets decoding resume at the next lead byte.
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shifted mask strips the length bits from the lead byte, and each later byte adds six
        // bits. E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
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
    // A null surface, as from a failed render, gives an empty Image instead of an error.
    if (!s) return out;
    Owned rgba(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    if (!rgba) return out;
    out = Image(rgba->w, rgba->h);
    SDL_LockSurface(rgba.get());
    // Rows are copied one at a time because the surface's pitch may be wider than width * 4, while
    // Image packs its rows without padding.
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4, &out.pixels[static_cast<std::size_t>(y) * rgba->w * 4]);
    SDL_UnlockSurface(rgba.get());
    return out;
}

}  // namespace

// Caches behind a Font, from name to file to open face. faceFor() turns a family and a text into a
// file through primary and fallback, and face() turns file and size into an open TTF_Font. The
// faces stay owned here until destruction, so callers must not close them.
struct Font::Faces {
    std::map<std::pair<std::string, int>, TTF_Font*> open;  // (file, size)
    // Each font file read whole once: a face reads its glyphs from memory, never from the disk
    // in the middle of a frame. A large file (a whole Chinese face) is read from the disk as needed
    // instead of costing its megabytes.
    static constexpr Sint64 kInMemoryBytes = 4 << 20;
    // An empty entry means the file was too large or could not be read whole, and face() then
    // opens it by path.
    std::map<std::string, std::vector<unsigned char>> files;
    std::map<std::string, std::string> primary;              // family -> file
    // The second part of the key is the missing code points in hex, in text order, such as
    // "4F60,597D,".
    std::map<std::pair<std::string, std::string>, std::string> fallback;  // (family, missing chars) -> file
    std::set<std::string> reported;
    Finder finder = &Font::findFontFile;
    bool ttfReady = false;

    Faces() {
        ttfReady = TTF_Init() == 0;
        if (!ttfReady) log("Font: SDL_ttf would not start: %s", TTF_GetError());
    }
    ~Faces() {
        // Faces opened from memory still point into files, so they are closed here, before the
        // members are destroyed, and before TTF_Quit().
        for (auto& [key, f] : open) TTF_CloseFont(f);
        if (ttfReady) TTF_Quit();
    }

    // `wanted` says what the file was looked up for, for the line when none was found.
    TTF_Font* face(const std::string& file, int size, const std::string& wanted = std::string()) {
        auto key = std::make_pair(file, size);
        // A failed open is not stored, so a later call tries again; reported keeps the log to one
        // line.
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
                        if (SDL_RWread(in, data.data(), 1, data.size()) != data.size()) data.clear();
                    }
                    SDL_RWclose(in);
                }
                bytes = files.emplace(file, std::move(data)).first;
            }
            // SDL_RWFromConstMem copies nothing: the vector in files must stay unchanged while the
            // face is open. The argument 1 hands SDL_ttf the RWops to close, not the bytes.
            f = bytes->second.empty()
                    ? TTF_OpenFont(file.c_str(), size)
                    : TTF_OpenFontRW(SDL_RWFromConstMem(bytes->second.data(), int(bytes->second.size())), 1, size);
        }
        if (!f) {
            if (file.empty()) {
                // The leading newline keeps these keys apart from the file paths stored in the
                // same set.
                if (reported.insert("\n" + wanted).second)
                    log("Font: no font file found for %s: fontconfig knows no usable font", wanted.c_str());
            } else if (reported.insert(file).second) {
                log("Font: cannot open font \"%s\": %s", file.c_str(), ttfReady ? TTF_GetError() : "no SDL_ttf");
            }
            return nullptr;
        }
        open[key] = f;
        return f;
    }

    // A face that shows every character of text: the family's own when it can, else a fallback.
    TTF_Font* faceFor(const std::string& family, int size, const std::string& text) {
        // A family containing a slash is taken as a font file path and gets no fallback.
        bool isFile = family.find('/') != std::string::npos;
        std::string file;
        if (isFile) {
            file = family;
        } else {
            auto it = primary.find(family);
            // An empty answer is cached too, so the finder is asked once per family until
            // setFinder() clears the map.
            if (it == primary.end()) it = primary.emplace(family, finder(family, "")).first;
            file = it->second;
        }
        const std::string named = "the family \"" + (family.empty() ? std::string("sans-serif") : family) + "\"";
        TTF_Font* f = face(file, size, named);
        if (!f || isFile) return f;
        std::string missing;
        for (uint32_t cp : codePoints(text)) {
            // Newlines come from setLines() joining its lines and need no glyph.
            if (cp == '\n' || TTF_GlyphIsProvided32(f, cp)) continue;
            // Decoded values have at most 21 bits, so the longest entry is six hex digits, a comma
            // and the terminator: exactly 8 bytes.
            char buf[8];
            int n = SDL_snprintf(buf, sizeof buf, "%X,", cp);
            missing.append(buf, n);
        }
        if (missing.empty()) return f;
        auto key = std::make_pair(family, missing);
        auto it = fallback.find(key);
        // The finder gets the whole text, not just the missing characters, because one face will
        // draw all of it.
        if (it == fallback.end()) it = fallback.emplace(key, finder(family, text)).first;
        std::string shown;
        // For the log, "4F60,597D," loses its last comma and becomes "4F60 U+597D".
        for (char c : missing.substr(0, missing.size() - 1)) shown += c == ',' ? std::string(" U+") : std::string(1, c);
        TTF_Font* g = face(it->second, size, named + " with the characters U+" + shown);
        // When no fallback opens, the family's own face still draws the text.
        return g ? g : f;
    }
};

Font::Font() : faces_(std::make_unique<Faces>()) {}
Font::~Font() = default;

// Opens and caches the face ahead of use. The empty text has no missing characters, so no fallback
// is looked up.
bool Font::prepare(const std::string& family, int size) {
    return size > 0 && faces_->faceFor(family, size, "") != nullptr;
}

std::size_t Font::getOpenFaceCount() const { return faces_->open.size(); }

void Font::setFinder(Finder finder) {
    // An empty finder restores the fontconfig lookup. Only name lookups are forgotten; open faces
    // are keyed by file and remain valid.
    faces_->finder = finder ? std::move(finder) : Finder(&Font::findFontFile);
    faces_->primary.clear();
    faces_->fallback.clear();
}

std::string Font::findFontFile(const std::string& family, const std::string& text) {
    static bool ready = FcInit();
    if (!ready) return {};
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
    FcCharSet* cs = nullptr;
    if (!text.empty()) {
        cs = FcCharSetCreate();
        // Control characters, including the joining newlines, are left out so they do not sway the
        // match.
        for (uint32_t cp : codePoints(text))
            if (cp >= 0x20) FcCharSetAddChar(cs, cp);
        FcPatternAddCharSet(pat, FC_CHARSET, cs);
    }
    // Fontconfig needs both substitutions applied to the pattern before matching.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        // The string belongs to match, so it is copied into path before match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
        FcPatternDestroy(match);
    }
    if (cs) FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
    return path;
}

bool Font::setLines(const std::vector<std::string>& lines, const TextStyle& style, std::vector<Image>& fills,
                    std::vector<Image>& outlines, int& lineSkip) {
    std::string text;
    // The joined text only serves to choose one face for all lines, which gives them a common line
    // skip.
    for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
    TTF_Font* f = faces_->faceFor(style.fontName, style.fontSize, text);
    if (!f) return false;
    const int ow = std::max(0, style.outlineWidth);
    lineSkip = TTF_FontLineSkip(f);
    const SDL_Color white{255, 255, 255, 255};
    for (const std::string& l : lines) {
        Image fill, outline;
        if (!l.empty()) {
            fill = fromSurface(TTF_RenderUTF8_Blended(f, l.c_str(), white));
            if (ow > 0) {
                TTF_SetFontOutline(f, ow);
                outline = fromSurface(TTF_RenderUTF8_Blended(f, l.c_str(), white));
                // The face is shared through the cache, so its outline must return to 0 or the
                // next fill would be drawn with it.
                TTF_SetFontOutline(f, 0);
            }
        }
        // Empty lines add empty images too, keeping fills and outlines in step with lines.
        fills.push_back(std::move(fill));
        outlines.push_back(std::move(outline));
    }
    return true;
}

}  // namespace eng

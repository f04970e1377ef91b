#pragma once
// Text pictures: UTF-8 text set in a font (the backend finds the face: fontconfig on the desktop, the
// page's canvas on the web, Latin and Chinese alike), with an optional outline and a soft shadow,
// kept in a cache of rendered text textures. The outline, shadow and cache are shared (Font.cpp).
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace eng {

enum class TextHAlign { Left, Center, Right };

struct TextStyle {
    std::string fontName;  // a family ("DejaVu Sans") or a font file path; "" is the default sans face
    int fontSize = 24;     // pixels
    Color4B color{255, 255, 255, 255};
    Color4B outlineColor{0, 0, 0, 255};
    int outlineWidth = 0;  // 0: no outline
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 255};
    Vec2 shadowOffset{2, -2};  // points, y up
    int shadowBlur = 0;        // box-blur radius in pixels
    TextHAlign align = TextHAlign::Left;
    bool operator==(const TextStyle&) const = default;
};

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The picture of the text, lines split at '\n'; an empty picture for empty text or when no
    // font can be opened (logged once per face).
    Image render(const std::string& text, const TextStyle& style);
    // The texture for the text, from the cache when it was rendered before. Null for empty text.
    Texture* textureFor(const std::string& text, const TextStyle& style);

    // Opens the family's face at that size now (fontconfig's answer and the font file read), so that
    // the first text set in it later costs only its drawing. False when it cannot be opened.
    bool prepare(const std::string& family, int size);
    // Faces opened so far (a family at one size is one face).
    std::size_t getOpenFaceCount() const;

    // The font file fontconfig picks for a family that must show every character of text.
    static std::string findFontFile(const std::string& family, const std::string& text);
    // Where font files are looked up (findFontFile unless set): a machine with no usable font is
    // one whose finder answers "".
    using Finder = std::function<std::string(const std::string& family, const std::string& text)>;
    void setFinder(Finder finder);

    // At most this many texts cached, in use or not.
    void setCacheCapacity(std::size_t entries);
    // Bytes the texts nothing shows any more may keep (oldest go first): a score or a counter that
    // changes every frame is a new text each time, and a long session must not pile them up.
    void setUnusedBudget(std::size_t bytes);
    std::size_t getCachedTextCount() const { return lru_.size(); }
    std::size_t getMemoryBytes() const;
    void clearCache();

private:
    struct Faces;
    struct Entry {
        std::string text;
        TextStyle style;
        RefPtr<Texture> texture;
    };
    // The backend's part: each line set in white, filled, and with an outline also widened by the
    // outline width (an empty picture for an empty line); lineSkip is the face's line height.
    // False when no face can be opened.
    bool setLines(const std::vector<std::string>& lines, const TextStyle& style, std::vector<Image>& fills,
                  std::vector<Image>& outlines, int& lineSkip);
    std::unique_ptr<Faces> faces_;
    std::list<Entry> lru_;  // most recent first
    void trimCache();
    std::size_t capacity_ = 512;
    std::size_t unusedBudget_ = std::size_t(512) << 10;
};

}  // namespace eng

#pragma once
// A drawing program a sprite can be switched to by name. Our renderer has no shaders of its own, so a
// program is a rule that turns (texture, rectangle, tint) into what to draw, cached.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace eng {

class Program : public Ref {
public:
    // The texture to draw `rect` (texture pixels) of source tinted by `tint`; rect becomes the
    // rectangle to draw in the texture returned. Source and rect stay when the rule leaves them
    // unchanged. Never null for a non-null source.
    virtual Texture* textureFor(Texture* source, Rect& rect, Color3B tint) = 0;
    // Whether the node's colour still multiplies the vertices (false: drawn in white).
    virtual bool usesNodeColor() const = 0;
    // Whether the node's opacity still enters the vertex alpha.
    virtual bool usesNodeOpacity() const = 0;

protected:
    Program() = default;
};

// The recolour rule of the ball frames. Each recoloured frame is one cell in the band of rows its
// sheet reserved below its own frames when it loaded, so balls of every colour, their shadows and the
// sheet's other frames draw in one batch. Cells are made when first asked for (a level asks for its
// colours when it opens); the band holds the tints of a level many times over. A picture without a
// band, or a flood of tints, puts its cells on small pages of their own.
class RecolourProgram : public Program {
public:
    static constexpr const char* kName = "recolour";
    // Rows a sheet reserves for its cells (and the small pictures of play packed beside them, and
    // the level's own pictures on the level shelf at the bottom).
    static constexpr int kBandRows = 512;
    static constexpr int kPageSize = 512;
    static RecolourProgram* create();
    bool init() { return true; }

    Texture* textureFor(Texture* source, Rect& rect, Color3B tint) override;
    bool usesNodeColor() const override { return false; }
    bool usesNodeOpacity() const override { return false; }

    // Copies the texels of `rect` (texture pixels) of source now, so that the frame still recolours
    // once the source has dropped its pixels after the upload. False when the source holds no pixels
    // any more (and never kept these) or the rectangle lies outside it.
    bool keepSource(Texture* source, const Rect& rect);
    bool hasSource(const Texture* source, const Rect& rect) const;

    // Cells made so far (frame and tint pairs).
    std::size_t getCellCount() const { return cells_.size(); }
    // Pages of their own that took cells the bands had no room for.
    std::size_t getOverflowPageCount() const { return pages_.size(); }
    // Bytes of the overflow pages and of the source texels kept.
    std::size_t getMemoryBytes() const;
    // Bytes the bands add to their sheets (in memory and uploaded).
    std::size_t getBandBytes() const;
    // Forgets every cell (e.g. after the sheets were unloaded).
    void clear();

private:
    RecolourProgram() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    struct Cell {
        RefPtr<Texture> texture;
        PixelRect at;
    };
    using RectKey = std::tuple<int, int, int, int>;
    using Key = std::tuple<const Texture*, RectKey, uint8_t, uint8_t, uint8_t>;
    // The source texels of a frame, kept so that a sheet that dropped its pixels still recolours.
    const Image* sourcePixels(Texture* source, const PixelRect& rect);
    Cell place(Texture* source, const Image& cell);

    std::map<Key, Cell> cells_;
    std::map<std::pair<const Texture*, RectKey>, Image> sources_;
    std::map<const Texture*, RefPtr<Texture>> held_;  // keeps keyed sources alive
    std::vector<RefPtr<Texture>> pages_;
    std::vector<const Texture*> toldBare_;  // sources said once to have no texels for a frame
};

class ProgramCache {
public:
    // Comes with the recolour program under RecolourProgram::kName.
    ProgramCache();
    void addProgram(Program* program, const std::string& name);
    Program* getProgram(const std::string& name) const;

private:
    std::map<std::string, RefPtr<Program>> programs_;
};

}  // namespace eng

#pragma once
// A drawing program a sprite can be switched to by name. Our renderer has no shaders of its own, so a
// program is a rule that turns (texture, tint) into the texture to draw, cached per pair.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace eng {

class Program : public Ref {
public:
    // The texture to draw for `rect` of source tinted by `tint`; source itself when the rule
    // leaves it unchanged. Never null for a non-null source.
    virtual Texture* textureFor(Texture* source, const PixelRect& rect, Color3B tint) = 0;
    // Whether the node's colour still multiplies the vertices (false: drawn in white).
    virtual bool usesNodeColor() const = 0;
    // Whether the node's opacity still enters the vertex alpha.
    virtual bool usesNodeOpacity() const = 0;

protected:
    Program() = default;
};

// The recolour rule of the ball frames; recoloured textures are kept per (texture, tint) and filled
// in one frame rectangle at a time, as sprites ask for them.
class RecolourProgram : public Program {
public:
    static constexpr const char* kName = "recolour";
    static RecolourProgram* create();
    bool init() { return true; }

    Texture* textureFor(Texture* source, const PixelRect& rect, Color3B tint) override;
    bool usesNodeColor() const override { return false; }
    bool usesNodeOpacity() const override { return false; }

    std::size_t getCachedTextureCount() const { return entries_.size(); }
    std::size_t getMemoryBytes() const;
    // Forgets every recoloured texture (e.g. after the sheets were unloaded).
    void clear() { entries_.clear(); }

private:
    RecolourProgram() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    struct Entry {
        RefPtr<Texture> source, recoloured;
        std::vector<PixelRect> done;
    };
    using Key = std::tuple<const Texture*, uint8_t, uint8_t, uint8_t>;
    std::map<Key, Entry> entries_;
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

#include "engine/render/Program.h"

#include "engine/render/Recolour.h"

namespace eng {

RecolourProgram* RecolourProgram::create() { return createAutoreleased<RecolourProgram>(); }

static bool covers(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

Texture* RecolourProgram::textureFor(Texture* source, const PixelRect& rect, Color3B tint) {
    if (!source) return nullptr;
    if (tint.r == 0 && tint.g == 0 && tint.b == 0) return source;
    Key key{source, tint.r, tint.g, tint.b};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        e.source = source;
        const Image& img = source->getImage();
        e.recoloured = Texture::createWithImage(Image(img.width, img.height),
                                                source->getName() + "#recolour");
        it = entries_.emplace(key, std::move(e)).first;
    }
    Entry& e = it->second;
    for (const PixelRect& d : e.done)
        if (covers(d, rect)) return e.recoloured.get();
    recolourRect(source->getImage(), e.recoloured->editImage(rect), rect, tint);
    e.done.push_back(rect);
    return e.recoloured.get();
}

std::size_t RecolourProgram::getMemoryBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, e] : entries_) bytes += e.recoloured->getMemoryBytes();
    return bytes;
}

ProgramCache::ProgramCache() { addProgram(RecolourProgram::create(), RecolourProgram::kName); }

void ProgramCache::addProgram(Program* program, const std::string& name) {
    if (program) programs_[name] = program;
}

Program* ProgramCache::getProgram(const std::string& name) const {
    auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : it->second.get();
}

}  // namespace eng

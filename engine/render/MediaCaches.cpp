/*
 * Wires the texture and frame caches to one path lookup and one record of missing media, then
 * totals or empties the caches together.
 */
#include "engine/render/MediaCaches.h"

#include "engine/platform/FileUtils.h"

namespace eng {

MediaCaches::MediaCaches() {
    frames.setBandRows(RecolourProgram::kBandRows);
    textures.setMissingMedia(&missing);
    frames.setMissingMedia(&missing);
}

void MediaCaches::useFiles(const FileUtils* files) {
    TextureCache::PathResolver resolve;
    // The lambda keeps the bare pointer, so files must outlive its use by both caches.
    if (files) resolve = [files](const std::string& name) { return files->fullPathForFilename(name); };
    textures.setPathResolver(resolve);
    frames.setPathResolver(resolve);
}

std::size_t MediaCaches::textureBytes() const {
    std::size_t bytes = textures.getMemoryBytes() + font.getMemoryBytes();
    // The cast yields null if another kind of program was registered under this name; its bytes
    // are then left out.
    if (auto* recolour = dynamic_cast<RecolourProgram*>(programs.getProgram(RecolourProgram::kName)))
        bytes += recolour->getMemoryBytes();
    return bytes;
}

void MediaCaches::clear() {
    textures.waitForAsyncLoads();
    frames.removeAllSpriteFrames();
    textures.removeAllTextures();
    if (auto* recolour = dynamic_cast<RecolourProgram*>(programs.getProgram(RecolourProgram::kName))) recolour->clear();
    font.clearCache();
    missing.clear();
}

}  // namespace eng

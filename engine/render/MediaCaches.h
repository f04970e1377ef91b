#pragma once
// The picture-side caches the director owns: textures, sprite frames, drawing programs and text.
#include "engine/render/Font.h"
#include "engine/render/MissingMedia.h"
#include "engine/render/Program.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng {

class FileUtils;

struct MediaCaches {
    TextureCache textures;
    SpriteFrameCache frames{textures};  // every sheet reserves a band for recoloured balls
    ProgramCache programs;
    Font font;
    // Missing media, said once per kind and name.
    MissingMedia missing;

    MediaCaches();

    // Finds pictures and sheets through the game's search paths (nullptr: names are file paths).
    void useFiles(const FileUtils* files);
    // Forgets everything loaded (a test's clean start); keeps the file lookup and the key.
    void clear();
    // Texture memory of everything cached: pictures, sheets, recoloured balls and text.
    std::size_t textureBytes() const;
};

}  // namespace eng

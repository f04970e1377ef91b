// The sprite-sheet reader, against a texture already in the cache so every frame is checked.
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    eng::TextureCache textures;
    textures.addTexture("sheet.png", eng::Texture::createWithImage(eng::Image(64, 32), "sheet.png"));
    {
        // The inner block destroys the frame cache before the pool is drained, and while the
        // textures it was built on still exist.
        eng::SpriteFrameCache frames(textures);
        frames.addSpriteFramesWithData(fuzz::text(data, size), "fuzz.plist", "sheet.png");
        frames.removeSpriteFramesFromFile("fuzz.plist");
        // The same text is loaded again after its frames were removed under the plist name, this
        // time without naming a texture.
        frames.addSpriteFramesWithData(fuzz::text(data, size), "fuzz.plist");
    }
    fuzz::drainPool();
    return 0;
}

/*
 * Loads a particle file on first request and hands out the same parsed entry afterwards. A request
 * reads the text, parses it into settings, then looks for a picture: decoded from bytes inside the
 * file, or else loaded by name. A missing picture still gives a usable entry, while an unreadable
 * or unparsable file is reported and leaves nothing cached.
 */
#include "engine/particles/ParticleCache.h"

#include "engine/backend/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/base/WorkCounts.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/MediaCaches.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {

// The picture named in the file: beside the file first, then as an asset name.
Texture* namedTexture(const std::string& file, const std::string& picture) {
    // For "particles/fire.plist" naming "spark.png" this tries "particles/spark.png", then plain
    // "spark.png".
    Director* d = Director::getInstance();
    auto slash = file.rfind('/');
    if (slash != std::string::npos) {
        std::string beside = file.substr(0, slash + 1) + picture;
        if (d->getFileUtils()->isFileExist(beside)) return d->getTextureCache()->addImage(beside);
    }
    return d->getTextureCache()->addImage(picture);
}

}  // namespace

const ParticleCache::Entry* ParticleCache::get(const std::string& file) {
    if (auto it = entries_.find(file); it != entries_.end()) return &it->second;
    Director* d = Director::getInstance();
    ++workCounts().particleFilesRead;
    bool ok = false;
    std::string text = d->getFileUtils()->getStringFromFile(file, &ok);
    if (!ok) {
        // Failures are not stored, so the next request for this name reads the file again.
        d->getMediaCaches()->missing.report("particles", file, "particles: cannot read '" + file + "'");
        return nullptr;
    }
    Entry entry;
    std::string error;
    if (!ParticleConfig::fromPlist(text, entry.config, &error)) {
        d->getMediaCaches()->missing.report("particles", file, "particles: cannot load '" + file + "': " + error);
        return nullptr;
    }
    // An embedded picture wins; the file name is the fallback editors write beside it.
    if (!entry.config.textureImageData.empty()) {
        Image image;
        std::string why;
        ++workCounts().picturesDecoded;
        if (decodeImage(entry.config.textureImageData.data(), entry.config.textureImageData.size(), image, &why)) {
            entry.texture = Texture::createWithImage(std::move(image), file + "#texture");
        } else {
            log("particles: the picture inside '%s' does not decode: %s", file.c_str(), why.c_str());
        }
        // The entry stays cached and an emitter copies its config, so the picture bytes are
        // dropped once decoding has been tried.
        entry.config.textureImageData.clear();
        entry.config.textureImageData.shrink_to_fit();
    }
    if (!entry.texture && !entry.config.textureFileName.empty()) {
        entry.texture = namedTexture(file, entry.config.textureFileName);
    }
    if (!entry.texture) log("particles: '%s' has no picture; particles draw as squares", file.c_str());
    // Map nodes stay put on later insertions, so the pointer holds until clear() or the cache's
    // end.
    return &entries_.emplace(file, std::move(entry)).first->second;
}

}  // namespace eng

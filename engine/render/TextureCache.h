#pragma once
// Every picture loaded by name, loaded once. Pictures can be decoded on a loader thread
// (addImageAsync); the finished ones join the cache on the main thread in update(), which the
// director calls once a frame.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/MissingMedia.h"
#include "engine/render/SheetArchive.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture.h"

namespace eng {

class TextureCache {
public:
    // Turns an asset name into a file path to open, or "" when there is no such file.
    using PathResolver = std::function<std::string(const std::string& name)>;

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void setPathResolver(PathResolver resolver);
    // Where a missing picture is said once (else every miss is a line).
    void setMissingMedia(MissingMedia* missing) { missing_ = missing; }
    // The key of keyed archives (names ending in ".pvr.ccz").
    void setArchiveKey(const SheetKey& key) { key_ = key; }

    // Loads at once (PNG, JPG, or a keyed archive); null and one log line when it cannot.
    Texture* addImage(const std::string& name);
    // Starts a background load; the texture is in the cache some frames later. Nothing happens
    // when the name is cached or already loading. keepPixels: a picture to be copied from (into a
    // sheet's band), which keeps its pixels and is not handed to the renderer ahead.
    void addImageAsync(const std::string& name, bool keepPixels = false);
    // Adopts the background loads that have finished. Main thread only.
    void update();
    // A picture to upload whole at the next drawn frame (not a band a frame, as those that join
    // from the background go): its pixels and uploaded copy then stand side by side only once.
    void uploadSoon(Texture* t) {
        if (t) soon_.emplace_back(t);
    }
    std::vector<RefPtr<Texture>> takeUploadsSoon() { return std::move(soon_); }
    // The pictures that joined the cache from the background since the last call.
    std::vector<RefPtr<Texture>> takeArrived() { return std::move(arrived_); }
    // Blocks until every background load started so far is done, then adopts them.
    void waitForAsyncLoads();
    // The same for one picture: decoded here if no loader thread has started it yet, else waited for.
    void waitForAsyncLoad(const std::string& name);
    std::size_t getPendingAsyncCount() const;
    bool isLoading(const std::string& name) const;

    Texture* getTextureForKey(const std::string& name) const;
    void addTexture(const std::string& name, Texture* texture);
    void removeTextureForKey(const std::string& name);
    // Drops textures that nothing but the cache holds.
    void removeUnusedTextures();
    // The same, for the names the test picks; these leave the cache at once but are freed a few at a
    // time by dropRetired (freeing a device copy is slow under some drivers: a level's worth of them
    // in one frame is a long frame).
    void removeUnusedTexturesIf(const std::function<bool(const std::string& name)>& pick);
    // Frees up to count of the pictures removeUnusedTexturesIf took out; the director calls it each frame.
    void dropRetired(std::size_t count);
    std::size_t getRetiredCount() const { return retired_.size(); }
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures_.size(); }
    void forEachTexture(const std::function<void(Texture* texture)>& visit) const {
        for (const auto& [name, texture] : textures_) visit(texture.get());
    }
    // Memory of every cached texture (pixels kept and uploaded copies).
    std::size_t getMemoryBytes() const;
    // Each cached texture's name and memory, largest first.
    std::vector<std::pair<std::string, std::size_t>> getMemoryByTexture() const;

    // The backend lost every uploaded copy (a page's WebGL context went): each picture alive uploads
    // again at its next draw, and one that dropped its pixels is decoded again from the file of its
    // name. Returns how many pictures could not be made again (each said in a line).
    std::size_t restoreAfterDeviceLoss();
    // Reads and decodes a picture file with this cache's key; usable from any thread.
    static bool loadImageFile(const std::string& path, const SheetKey& key, Image& out, std::string& error);

private:
    void sayMissing(const std::string& name, const std::string& line);
    MissingMedia* missing_ = nullptr;
    struct Loader;
    std::string resolve(const std::string& name) const;

    PathResolver resolver_;
    SheetKey key_;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unique_ptr<Loader> loader_;
    std::vector<RefPtr<Texture>> arrived_;
    std::vector<RefPtr<Texture>> retired_;
    std::vector<RefPtr<Texture>> soon_;
};

}  // namespace eng

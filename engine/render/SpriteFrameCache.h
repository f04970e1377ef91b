#pragma once
// Sprite frames by name, fed by sprite sheets (an XML property list naming its texture and frames).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/MissingMedia.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"

namespace eng {

class SpriteFrameCache {
public:
    explicit SpriteFrameCache(TextureCache& textures);

    // Resolves sheet names to files, as the texture cache does.
    void setPathResolver(TextureCache::PathResolver resolver) { resolver_ = std::move(resolver); }
    // Rows each sheet's texture reserves below its frames when it loads (see Texture::reserveBand).
    void setBandRows(int rows) { bandRows_ = rows; }

    // Adds every frame of the sheet, with the texture it names (or textureName when given).
    // Returns false, adding nothing, when the sheet or its texture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureName = "");
    // Adds the frames of sheet text already in memory.
    bool addSpriteFramesWithData(const std::string& xml, const std::string& sheetName,
                                 const std::string& textureName = "");
    bool isSheetLoaded(const std::string& plist) const;
    // True when loading the sheet was tried and failed (and has not worked since).
    bool hasSheetFailed(const std::string& plist) const { return failed_.count(plist) != 0; }
    // Where a missing sheet is said once (else every miss is a line).
    void setMissingMedia(MissingMedia* missing) { missing_ = missing; }

    // Copies a small picture file into the band of `sheet` and adds it as a frame named by the file,
    // which every lookup of that file by name then finds: the picture draws in the sheet's batches.
    // False (nothing added) when it cannot load or the band has no room; true when already there.
    bool addPictureToBand(const std::string& file, Texture* sheet);

    // Pictures of one level (gates, lap covers) go into the level shelf of this sheet's band (see
    // Texture::allocateInLevelShelf) and are found by file name as any packed picture. Null: none.
    void setLevelSheet(Texture* sheet);
    Texture* getLevelSheet() const { return levelSheet_.get(); }
    // False (nothing added) without a level sheet, when the picture cannot load or the shelf has no
    // room; true when already there.
    bool addLevelPicture(const std::string& file);
    // Pixels made at run time (a label's picture) as a level picture under `name`; the frame, or
    // null without a level sheet or room. The same name gives the frame already there.
    SpriteFrame* addLevelImage(const std::string& name, const Image& pixels);
    // Gives back the shelf places of level pictures no node shows any more.
    void releaseLevelPictures();
    std::size_t getLevelPictureCount() const { return levelPictures_.size(); }

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeAllSpriteFrames();
    std::size_t getSpriteFrameCount() const { return frames_.size(); }
    // Changes whenever a frame is added, replaced or removed: a holder of frames it looked up by
    // name knows when to look again.
    std::uint64_t getGeneration() const { return generation_; }

private:
    bool loadSheetFile(const std::string& plist, const std::string& textureName);
    MissingMedia* missing_ = nullptr;
    std::unordered_set<std::string> failed_;
    TextureCache& textures_;
    TextureCache::PathResolver resolver_;
    int bandRows_ = 0;
    std::uint64_t generation_ = 0;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::vector<std::string>> sheets_;
    RefPtr<Texture> levelSheet_;
    struct LevelPicture {
        RefPtr<Texture> sheet;
        PixelRect at;
    };
    std::unordered_map<std::string, LevelPicture> levelPictures_;
};

}  // namespace eng

/*
 * Turns sprite sheets, small picture files and images made at run time into frames kept in one
 * table by name. A sheet load checks the XML, then fetches the texture, and only then adds frames,
 * noting their names so the sheet can be taken out as a unit. Band and level pictures are copied
 * into a texture that has a band, so they are refused until one has been reserved. Level pictures
 * are also remembered with their places, so that room can be handed back between levels. Changes
 * to the table move the generation counter.
 */
#include "engine/render/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Nesting.h"

namespace eng {

// The cache keeps a reference, not a copy, so the texture cache must outlive it.
SpriteFrameCache::SpriteFrameCache(TextureCache& textures) : textures_(textures) {}

namespace {

// The value element that follows <key>name</key> in a plist dict.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
    // pugixml's default parsing drops blank text and comments, so the sibling after a key is its
    // value element. A key that comes last gives a null node, as a missing one does.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == name) return k.next_sibling();
    return {};
}

// A missing key and a value of another type, such as a string, both give the fallback, so callers
// can't tell them apart.
double number(pugi::xml_node dict, const char* name, double fallback = 0) {
    pugi::xml_node v = dictValue(dict, name);
    if (!v) return fallback;
    std::string tag = v.name();
    if (tag != "integer" && tag != "real") return fallback;
    return v.text().as_double(fallback);
}

// Keeps the trailing slash so a file name can be appended directly: "ui/menu.plist" gives "ui/",
// and "menu.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// A sheet already loaded returns at once, and textureName is then ignored. A failed one is read
// again on the next call, since failed_ only records the outcome and blocks nothing.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureName) {
    if (isSheetLoaded(plist)) return true;
    if (loadSheetFile(plist, textureName)) {
        failed_.erase(plist);
        return true;
    }
    failed_.insert(plist);
    return false;
}

bool SpriteFrameCache::loadSheetFile(const std::string& plist, const std::string& textureName) {
    std::string path = resolver_ ? resolver_(plist) : plist;
    std::ifstream in(path, std::ios::binary);
    // An empty path is the resolver's answer for a name it can't find, so it counts as a missing
    // sheet just like a file that won't open.
    if (path.empty() || !in) {
        const std::string line = "SpriteFrameCache: no sheet \"" + plist + "\"";
        if (missing_) missing_->report("sheet", plist, line);
        else log("%s", line.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return addSpriteFramesWithData(text.str(), plist, textureName);
}

bool SpriteFrameCache::addSpriteFramesWithData(const std::string& xml, const std::string& sheetName,
                                               const std::string& textureName) {
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) {
        logOnce("SpriteFrameCache: sheet \"%s\" is not a property list", sheetName.c_str());
        return false;
    }
    if (xmlNesting(doc) > kMaxNesting) {
        logOnce("SpriteFrameCache: sheet \"%s\" is nested deeper than %zu levels", sheetName.c_str(), kMaxNesting);
        return false;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = dictValue(root, "frames");
    if (!root || !frames || std::string(frames.name()) != "dict") {
        logOnce("SpriteFrameCache: sheet \"%s\" has no frames", sheetName.c_str());
        return false;
    }
    // A name passed by the caller wins over the sheet's own "texture" key.
    std::string texName = textureName;
    if (texName.empty()) {
        pugi::xml_node t = dictValue(root, "texture");
        texName = t ? t.text().get() : "";
    }
    if (texName.empty()) {
        logOnce("SpriteFrameCache: sheet \"%s\" names no texture", sheetName.c_str());
        return false;
    }
    // A bare texture name may be relative to the sheet's own folder, as older sheets wrote it.
    if (texName.find('/') == std::string::npos && resolver_ && resolver_(texName).empty() &&
        !resolver_(folderOf(sheetName) + texName).empty())
        texName = folderOf(sheetName) + texName;
    // On failure the texture cache has said why, in one line (a wrong key included).
    Texture* texture = textures_.addImage(texName);
    if (!texture) return false;

    std::vector<std::string> names;
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        std::string name = k.text().get();
        pugi::xml_node d = k.next_sibling();
        if (std::string(d.name()) != "dict") continue;
        float x = float(number(d, "x")), y = float(number(d, "y"));
        float w = float(number(d, "w")), h = float(number(d, "h"));
        // Touching the edge is allowed: in a texture 1024 wide, x 1000 with w 24 passes, while w
        // 25 is skipped. Only the bad frame is dropped; the rest of the sheet still loads.
        if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > tw || y + h > th) {
            logOnce("SpriteFrameCache: frame \"%s\" of \"%s\" lies outside its texture, skipped", name.c_str(),
                sheetName.c_str());
            continue;
        }
        Vec2 offset(float(number(d, "offsetX")), float(number(d, "offsetY")));
        // Without sourceW and sourceH the frame counts as untrimmed, its original size being that
        // of its rectangle.
        Size original(float(number(d, "sourceW", w)), float(number(d, "sourceH", h)));
        addSpriteFrame(SpriteFrame::create(texture, Rect(x, y, w, h), offset, original), name);
        names.push_back(name);
    }
    sheets_[sheetName] = std::move(names);
    // The band is added below the existing rows, so the pixel rectangles just stored stay valid.
    // Two sheets sharing a texture share its one band.
    if (bandRows_ > 0 && !texture->hasBand()) texture->reserveBand(bandRows_);
    return true;
}

bool SpriteFrameCache::addPictureToBand(const std::string& file, Texture* sheet) {
    if (getSpriteFrameByName(file)) return true;
    if (!sheet || !sheet->hasBand()) return false;
    // Holds the picture through the copy, and past its removal from the texture cache below.
    RefPtr<Texture> picture(textures_.addImage(file));
    if (!picture || !picture->hasPixels()) return false;
    const Image& pixels = picture->getImage();
    // The band sets aside a gutter too: a 100x50 picture uses up 102x52, but the rectangle
    // returned, and so the frame, is 100x50.
    PixelRect at = sheet->allocateInBand(pixels.width, pixels.height);
    if (at.empty()) {
        picture->setPixelsReleasable(true);  // drawn on its own: decoded to be copied, it may go up now
        return false;
    }
    sheet->writePixels(at.x, at.y, pixels);
    addSpriteFrame(SpriteFrame::create(sheet, Rect(float(at.x), float(at.y), float(at.w), float(at.h))), file);
    // The picture lives in the sheet now; nodes made before keep their own copy until they go.
    textures_.removeTextureForKey(file);
    return true;
}

// Pictures already placed keep a reference to the sheet they went into, so changing the level
// sheet doesn't lose track of them.
void SpriteFrameCache::setLevelSheet(Texture* sheet) { levelSheet_ = sheet; }

bool SpriteFrameCache::addLevelPicture(const std::string& file) {
    if (levelPictures_.count(file)) return true;
    if (!levelSheet_ || !levelSheet_->hasBand() || getSpriteFrameByName(file)) return false;
    RefPtr<Texture> picture(textures_.addImage(file));
    if (!picture || !picture->hasPixels()) return false;
    if (!addLevelImage(file, picture->getImage())) {
        picture->setPixelsReleasable(true);  // drawn on its own: decoded to be copied, it may go up now
        return false;
    }
    textures_.removeTextureForKey(file);
    return true;
}

// A known name returns the existing frame and ignores the new pixels, so changed content needs a
// new name.
SpriteFrame* SpriteFrameCache::addLevelImage(const std::string& name, const Image& pixels) {
    if (levelPictures_.count(name)) return getSpriteFrameByName(name);
    // A name that already belongs to another frame is refused; recording it here would let
    // releaseLevelPictures erase a frame that isn't a level picture.
    if (!levelSheet_ || !levelSheet_->hasBand() || pixels.empty() || getSpriteFrameByName(name)) return nullptr;
    const PixelRect at = levelSheet_->allocateInLevelShelf(pixels.width, pixels.height);
    if (at.empty()) return nullptr;
    levelSheet_->writePixels(at.x, at.y, pixels);
    addSpriteFrame(SpriteFrame::create(levelSheet_.get(), Rect(float(at.x), float(at.y), float(at.w), float(at.h))), name);
    levelPictures_[name] = {levelSheet_, at};
    return getSpriteFrameByName(name);
}

// Pictures still in use stay recorded and are looked at again on the next call.
void SpriteFrameCache::releaseLevelPictures() {
    for (auto it = levelPictures_.begin(); it != levelPictures_.end();) {
        auto frame = frames_.find(it->first);
        // The cache's own hold is the only one: no sprite shows it.
        if (frame != frames_.end() && frame->second->getReferenceCount() > 1) {
            ++it;
            continue;
        }
        if (frame != frames_.end()) {
            frames_.erase(frame);
            ++generation_;
        }
        // The shelf clears these pixels and may give the place to another picture, so the frame
        // leaves the table first. The entry is erased last because it holds the sheet and the
        // rectangle.
        it->second.sheet->releaseFromLevelShelf(it->second.at);
        it = levelPictures_.erase(it);
    }
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const { return sheets_.count(plist) != 0; }

// Ignoring null lets the result of create be passed straight in. A frame replaced under its name
// lives on while a sprite still holds it.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frames_[name] = frame;
    ++generation_;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    if (frames_.erase(name)) ++generation_;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = sheets_.find(plist);
    if (it == sheets_.end()) return;
    for (const auto& n : it->second) frames_.erase(n);
    sheets_.erase(it);
    // One step covers the whole sheet, as holders only compare the counter for a difference.
    ++generation_;
}

void SpriteFrameCache::removeAllSpriteFrames() {
    frames_.clear();
    sheets_.clear();
    levelPictures_.clear();
    levelSheet_ = nullptr;
    // The counter goes on instead of starting again at zero, or a holder's old value could match
    // and its stale frames would pass as current.
    ++generation_;
}

}  // namespace eng

#include "engine/render/MediaCaches.h"
#include "engine/scene/Director.h"
#include "engine/ui/Picture.h"

namespace eng::ui {

SpriteFrame* findPicture(const std::string& name, Picture::Source source) {
    Director* d = Director::getInstance();
    if (source == Picture::Source::Frame) return d->getSpriteFrameCache()->getSpriteFrameByName(name);
    // A picture file packed into a sheet's band is a frame under its file name.
    if (SpriteFrame* packed = d->getSpriteFrameCache()->getSpriteFrameByName(name)) return packed;
    Texture* t = d->getTextureCache()->addImage(name);
    if (!t) return nullptr;
    Size s = t->getContentSize();
    return SpriteFrame::create(t, Rect(0, 0, s.width, s.height));
}

Font* uiFont() { return Director::getInstance()->getFont(); }

}  // namespace eng::ui

#include "game/chain/ChainMedia.h"

#include <set>

#include "engine/base/Log.h"
#include "engine/render/Program.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"
#include "game/screens/SoundManager.h"

namespace chainmedia {
namespace {

// Missing art is reported once per name, then the chain goes on without it.
void missing(const std::string& what, const std::string& name) {
    static std::set<std::string> told;
    if (told.insert(what + name).second) eng::log("chain art missing: %s %s", what.c_str(), name.c_str());
}

}  // namespace

eng::Node* frameSprite(const std::string& frame) {
    eng::SpriteFrame* f = eng::Director::getInstance()->getSpriteFrameCache()->getSpriteFrameByName(frame);
    if (!f) {
        missing("sprite frame", frame);
        return nullptr;
    }
    return eng::Sprite::createWithSpriteFrame(f);
}

eng::Node* pictureSprite(const std::string& file) {
    eng::Director* director = eng::Director::getInstance();
    if (!director->getTextureCache()->getTextureForKey(file) && !director->getFileUtils()->isFileExist(file)) {
        missing("picture", file);
        return nullptr;
    }
    eng::Sprite* sprite = eng::Sprite::create(file);
    if (!sprite) missing("picture", file);
    return sprite;
}

eng::Node* particles(const std::string& file, const eng::Color4F&, const eng::Color4F&) {
    missing("particles", file);
    return nullptr;
}

eng::Node* animation(const std::string& file, const std::string& name) {
    missing("animation", file + " " + name);
    return nullptr;
}

void playOnce(eng::Node*, const std::string&, std::function<void()> onComplete) {
    if (onComplete) onComplete();
}

eng::Node* digitText(const std::string& text, const std::string& charMap, int itemWidth, int itemHeight,
                     char startChar) {
    eng::Director* director = eng::Director::getInstance();
    eng::Texture* map = director->getTextureCache()->getTextureForKey(charMap);
    if (!map && director->getFileUtils()->isFileExist(charMap)) map = director->getTextureCache()->addImage(charMap);
    if (!map) {
        missing("digit map", charMap);
        return nullptr;
    }
    return eng::LabelAtlas::create(text, map, itemWidth, itemHeight, startChar);
}

void setLightenBlend(eng::Node* node) {
    eng::BlendFunc lighten;
    lighten.src = eng::BlendFunc::kDstColor;
    lighten.dst = eng::BlendFunc::kOne;
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) sprite->setBlendFunc(lighten);
}

void useRecolour(eng::Node* node) {
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) sprite->setProgram(eng::RecolourProgram::kName);
    for (eng::Node* child : node->getChildren()) useRecolour(child);
}

void shakeCamera() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    eng::Camera* camera = scene ? scene->getDefaultCamera() : nullptr;
    if (!camera) return;
    auto* there = eng::MoveBy::create(0.01f, eng::Vec2(5, 5));
    auto* back = eng::MoveBy::create(0.01f, eng::Vec2(-5, -5));
    camera->runAction(eng::Repeat::create(
        eng::Sequence::create(there, there->reverse(), back, back->reverse()), 5));
}

void playEffect(const std::string& path) { SoundManager::getInstance()->playEffectSound(path); }

void animPlay(eng::Node*, const std::string&, bool) {}
std::string animCurrentMovement(eng::Node*) { return {}; }
int animCurrentFrame(eng::Node*) { return 0; }
int animRawDuration(eng::Node*) { return 0; }
void animGotoAndPlay(eng::Node*, int) {}
void animPause(eng::Node*) {}
void animResume(eng::Node*) {}
bool animIsPaused(eng::Node*) { return false; }
void animStop(eng::Node*) {}
void animSetSpeedScale(eng::Node*, float) {}
float animSpeedScale(eng::Node*) { return 0; }
void animSetColor(eng::Node*, const eng::Color3B&) {}

}  // namespace chainmedia

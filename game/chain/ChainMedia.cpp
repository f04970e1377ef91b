/*
 * Turns names of art into engine nodes and drives those nodes through plain eng::Node pointers.
 * The makers check that the art can be found before asking the engine for it; a failed lookup goes
 * to missing and comes back as null. The animation helpers reach the movement player through
 * player(), so on null or a node that is no armature they do nothing or return a neutral value.
 * useRecolour and animSetColor use the node directly and need a real one.
 */
#include "game/chain/ChainMedia.h"

#include <set>

#include "engine/base/Log.h"
#include "engine/anim/AnimationDataManager.h"
#include "engine/anim/Armature.h"
#include "engine/particles/ParticleSystem.h"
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
#include "game/sound/SoundManager.h"

namespace chainmedia {
namespace {

// Missing art is reported once per name, then the chain goes on without it.
void missing(const std::string& what, const std::string& name) {
    static std::set<std::string> told;
    // insert reports whether the key is new, so later failures of the same name stay silent. The
    // kind is part of the key: one name missing as a picture and as a digit map is logged twice.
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
    // Packed into the sheet, cached, or else on disk.
    if (!director->getSpriteFrameCache()->getSpriteFrameByName(file) &&
        !director->getTextureCache()->getTextureForKey(file) && !director->getFileUtils()->isFileExist(file)) {
        missing("picture", file);
        return nullptr;
    }
    // A source was found, but making the sprite can still fail; that is reported and returned as
    // null too.
    eng::Sprite* sprite = eng::Sprite::create(file);
    if (!sprite) missing("picture", file);
    return sprite;
}

eng::Node* particles(const std::string& file, const eng::Color4F& start, const eng::Color4F& end) {
    if (!eng::Director::getInstance()->getFileUtils()->isFileExist(file)) {
        missing("particles", file);
        return nullptr;
    }
    eng::ParticleSystem* system = eng::ParticleSystem::create(file);
    if (!system) {
        missing("particles", file);
        return nullptr;
    }
    system->setAutoRemoveOnFinish(true);
    // Set after the file is read, so the caller's colours replace those the file gives.
    system->setStartColor(start);
    system->setEndColor(end);
    return system;
}

eng::Node* animation(const std::string& file, const std::string& name) {
    eng::AnimationDataManager* animations = eng::Director::getInstance()->getAnimationDataManager();
    if (!animations->getAnimationData(name)) {
        // The file matters only when the name is not known yet. A file already loaded that lacks
        // the name is not read again; the second lookup then fails and gives null.
        if (!animations->isFileLoaded(file) && eng::Director::getInstance()->getFileUtils()->isFileExist(file))
            animations->addAnimationFile(file);
        if (!animations->getAnimationData(name)) {
            missing("animation", name + " (" + file + ")");
            return nullptr;
        }
    }
    return eng::Armature::create(name);
}

eng::ArmatureAnimation* player(eng::Node* anim) {
    auto* armature = dynamic_cast<eng::Armature*>(anim);
    return armature ? armature->getAnimation() : nullptr;
}

// Events other than COMPLETE are filtered out, and an empty onComplete is allowed. If anim has no
// player nothing is played and onComplete never runs, so do not let game flow depend on it without
// checking.
void playOnce(eng::Node* anim, const std::string& movement, std::function<void()> onComplete) {
    playOnceWithEvents(anim, movement, [onComplete](eng::Node*, int type, const std::string&) {
        if (type == static_cast<int>(eng::MovementEventType::COMPLETE) && onComplete) onComplete();
    });
}

void playOnceWithEvents(eng::Node* anim, const std::string& movement, MovementEnd onEvent) {
    eng::ArmatureAnimation* p = player(anim);
    if (!p) return;
    // Set before play, so that an event sent as the movement starts is not missed.
    p->setMovementEventCallFunc(
        [onEvent](eng::Armature* armature, eng::MovementEventType type, const std::string& id) {
            if (onEvent) onEvent(armature, static_cast<int>(type), id);
        });
    p->play(movement, 0);
}


eng::Node* digitText(const std::string& text, const std::string& charMap, int itemWidth, int itemHeight,
                     char startChar) {
    eng::Director* director = eng::Director::getInstance();
    // Packed into the sheet (found under its file name), cached, or else on disk.
    if (!director->getSpriteFrameCache()->getSpriteFrameByName(charMap) &&
        !director->getTextureCache()->getTextureForKey(charMap) && !director->getFileUtils()->isFileExist(charMap)) {
        missing("digit map", charMap);
        return nullptr;
    }
    return eng::LabelAtlas::create(text, charMap, itemWidth, itemHeight, startChar);
}

// The result is source * beneath + beneath: a sprite value of 0.4 over 0.5 gives 0.2 + 0.5 = 0.7.
// Black beneath stays black, and a black sprite changes nothing.
void setLightenBlend(eng::Node* node) {
    eng::BlendFunc lighten;
    lighten.src = eng::BlendFunc::kDstColor;
    lighten.dst = eng::BlendFunc::kOne;
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) sprite->setBlendFunc(lighten);
}

// Goes down through nodes that are not sprites, so the parts inside an armature are reached.
// Children added later are not covered, so call it once the node is built.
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
    // Each move is followed by its reverse, so the camera ends where it began. Four moves of 0.01
    // seconds, five times, last 0.2 seconds.
    camera->runAction(eng::Repeat::create(
        eng::Sequence::create(there, there->reverse(), back, back->reverse()), 5));
}

void playEffect(const std::string& path) { SoundManager::getInstance()->playEffectSound(path); }

void animPlay(eng::Node* anim, const std::string& movement, bool loop) {
    if (auto* p = player(anim)) p->play(movement, loop ? 1 : 0);
}
std::string animCurrentMovement(eng::Node* anim) {
    auto* p = player(anim);
    return p ? p->getCurrentMovementID() : std::string();
}
// 0 is also a real frame number, so it does not tell whether there is a player.
int animCurrentFrame(eng::Node* anim) {
    auto* p = player(anim);
    return p ? p->getCurrentFrameIndex() : 0;
}
int animRawDuration(eng::Node* anim) {
    auto* p = player(anim);
    return p ? p->getRawDuration() : 0;
}
void animGotoAndPlay(eng::Node* anim, int frame) {
    if (auto* p = player(anim)) p->gotoAndPlay(frame);
}
void animPause(eng::Node* anim) {
    if (auto* p = player(anim)) p->pause();
}
void animResume(eng::Node* anim) {
    if (auto* p = player(anim)) p->resume();
}
// False also when there is no player, so it does not prove that something is moving.
bool animIsPaused(eng::Node* anim) {
    auto* p = player(anim);
    return p && p->isPaused();
}
void animStop(eng::Node* anim) {
    if (auto* p = player(anim)) p->stop();
}
void animSetSpeedScale(eng::Node* anim, float scale) {
    if (auto* p = player(anim)) p->setSpeedScale(scale);
}
float animSpeedScale(eng::Node* anim) {
    auto* p = player(anim);
    return p ? p->getSpeedScale() : 0.0f;
}
// Null must be kept out by the caller, as Ball::setType does by testing rollBody.
void animSetColor(eng::Node* anim, const eng::Color3B& color) {
    // The animation passes its colour on to its parts.
    anim->setCascadeColorEnabled(true);
    anim->setColor(color);
}

}  // namespace chainmedia

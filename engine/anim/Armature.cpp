#include "engine/anim/Armature.h"

#include "engine/anim/AnimationDataManager.h"
#include "engine/base/Log.h"
#include "engine/render/MediaCaches.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace eng {

Armature* Armature::create(const std::string& animationName) {
    auto data = Director::getInstance()->getAnimationDataManager()->getAnimationData(animationName);
    if (!data) {
        Director::getInstance()->getMediaCaches()->missing.report(
            "animation", animationName, "animation: no animation '" + animationName + "' is loaded");
        return nullptr;
    }
    return create(std::move(data));
}

Armature* Armature::create(std::shared_ptr<const AnimationData> data) {
    if (!data) return nullptr;
    return createAutoreleased<Armature>(std::move(data));
}

bool Armature::init(std::shared_ptr<const AnimationData> data) {
    if (!Node::init() || !data) return false;
    data_ = std::move(data);
    setName(data_->name);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    for (const auto& part : data_->parts) {
        Sprite* bone = Sprite::create();
        bone->setName(part.name);
        addChild(bone, part.z);
        bones_.push_back(bone);
    }
    animation_ = std::make_unique<ArmatureAnimation>(this, data_);
    animation_->setFrameListener([this](const MovementData& m, int f) { showFrame(m, f); });
    return true;
}

Sprite* Armature::getBone(const std::string& partName) const {
    for (Sprite* b : bones_) {
        if (b->getName() == partName) return b;
    }
    return nullptr;
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::update(float dt) {
    RefPtr<Armature> keep(this);  // a movement call-back may remove us from the tree
    animation_->update(dt);
}

void Armature::showFrame(const MovementData& movement, int frame) {
    if (frame < 0 || frame >= int(movement.frames.size())) return;
    for (const auto& [partName, d] : movement.frames[std::size_t(frame)]) {
        Sprite* bone = getBone(partName);
        if (!bone) continue;
        if (!d.frame.empty()) {
            SpriteFrame* current = bone->getSpriteFrame();
            SpriteFrame* wanted = Director::getInstance()->getSpriteFrameCache()->getSpriteFrameByName(d.frame);
            if (!wanted) {
                if (reported_.insert(d.frame).second)
                    Director::getInstance()->getMediaCaches()->missing.report(
                        "frame", d.frame, "animation: '" + data_->name + "' has no sprite frame '" + d.frame + "'");
            } else if (wanted != current) {
                bone->setSpriteFrame(wanted);
            }
        } else if (!d.file.empty()) {
            if (!bone->setTexture(d.file) && reported_.insert(d.file).second)
                Director::getInstance()->getMediaCaches()->missing.report(
                    "picture", d.file, "animation: '" + data_->name + "' has no picture '" + d.file + "'");
        }
        if (d.x || d.y) bone->setPosition(d.x.value_or(bone->getPositionX()), d.y.value_or(bone->getPositionY()));
        if (d.scaleX) bone->setScaleX(*d.scaleX);
        if (d.scaleY) bone->setScaleY(*d.scaleY);
        if (d.rotation) bone->setRotation(*d.rotation);
        if (d.opacity) bone->setOpacity(uint8_t(*d.opacity));
        if (d.visible) bone->setVisible(*d.visible);
    }
}

}  // namespace eng

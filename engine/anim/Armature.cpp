#include "engine/anim/Armature.h"

#include "engine/anim/AnimationDataManager.h"
#include "engine/base/Log.h"
#include "engine/render/MediaCaches.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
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
    if (!animation_->hasWork()) return;  // a paused roll of a resting ball, most of the chain
    RefPtr<Armature> keep(this);  // a movement call-back may remove us from the tree
    animation_->update(dt);
}

const std::vector<Armature::Shown>& Armature::planned(const MovementData& movement, int frame) {
    SpriteFrameCache* frames = Director::getInstance()->getSpriteFrameCache();
    if (plan_.empty() || planGeneration_ != frames->getGeneration()) {
        plan_.assign(data_->movements.size(), {});
        planGeneration_ = frames->getGeneration();
    }
    const std::size_t m = std::size_t(&movement - data_->movements.data());
    auto& movementPlan = plan_[m];
    if (movementPlan.empty()) movementPlan.resize(movement.frames.size());
    PlannedFrame& p = movementPlan[std::size_t(frame)];
    if (p.ready) return p.parts;
    p.ready = true;
    for (const auto& [partName, d] : movement.frames[std::size_t(frame)]) {
        Shown shown;
        shown.bone = getBone(partName);
        if (!shown.bone) continue;
        shown.display = &d;
        if (!d.frame.empty()) {
            shown.frame = frames->getSpriteFrameByName(d.frame);
        } else if (!d.file.empty()) {
            // A picture packed into a sheet is a frame; otherwise the picture itself.
            if (SpriteFrame* packed = frames->getSpriteFrameByName(d.file))
                shown.frame = packed;
            else
                shown.texture = Director::getInstance()->getTextureCache()->addImage(d.file);
        }
        p.parts.push_back(std::move(shown));
    }
    return p.parts;
}

void Armature::showFrame(const MovementData& movement, int frame) {
    if (frame < 0 || frame >= int(movement.frames.size())) return;
    // A movement of other data (never ours) has no plan: nothing of it can show.
    if (data_->movements.empty() || &movement < data_->movements.data() ||
        &movement >= data_->movements.data() + data_->movements.size())
        return;
    for (const Shown& s : planned(movement, frame)) {
        Sprite* bone = s.bone;
        const PartDisplay& d = *s.display;
        if (!d.frame.empty()) {
            if (!s.frame) {
                if (reported_.insert(d.frame).second)
                    Director::getInstance()->getMediaCaches()->missing.report(
                        "frame", d.frame, "animation: '" + data_->name + "' has no sprite frame '" + d.frame + "'");
            } else if (s.frame.get() != bone->getSpriteFrame()) {
                bone->setSpriteFrame(s.frame.get());
            }
        } else if (!d.file.empty()) {
            if (s.frame) {
                bone->setSpriteFrame(s.frame.get());
            } else if (s.texture) {
                bone->setTexture(s.texture.get());
            } else if (reported_.insert(d.file).second) {
                Director::getInstance()->getMediaCaches()->missing.report(
                    "picture", d.file, "animation: '" + data_->name + "' has no picture '" + d.file + "'");
            }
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

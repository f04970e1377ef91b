/*
 * Builds a node with one child sprite per part and updates those sprites whenever the player
 * reports a frame. A tick goes from update() to the player, which calls back into showFrame()
 * through the listener set in init(). Part names and sprite frames are resolved once per movement
 * frame into a plan kept on the animation data, so nodes sharing that data share the lookups. The
 * plan starts over when the sprite-frame cache is a different one or its generation has moved.
 */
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
        // Bones go in by data order, whatever their z, so bones_[i] belongs to data_->parts[i];
        // the part numbers in the frame plan rely on this.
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

// For each movement and frame, the parts it sets (by place) and the sprite frames it names. The
// frames are the sprite-frame cache's own, good for as long as its generation stands; then the plan
// starts over. A picture file is looked up by name as it shows.
struct FramePlan {
    struct Step {
        std::size_t part = 0;
        // Points into the movements of the animation data, so those must stay unchanged once a
        // frame has been shown.
        const PartDisplay* display = nullptr;
        // Null both when the part names no sprite frame and when the lookup found none;
        // showFrame() tells the two apart by display->frame.
        SpriteFrame* frame = nullptr;
    };
    struct Frame {
        // Separates a frame not yet resolved from one that was resolved and has no steps.
        bool ready = false;
        std::vector<Step> steps;
    };
    const SpriteFrameCache* cache = nullptr;
    std::uint64_t generation = 0;
    std::vector<std::vector<Frame>> movements;
};

namespace {

// The movement must be an element of data.movements itself, since its index is worked out from its
// address; a copy would give a meaningless index. The returned steps hold until the plan next
// starts over.
const std::vector<FramePlan::Step>& stepsOf(const AnimationData& data, const MovementData& movement, int frame) {
    SpriteFrameCache* frames = Director::getInstance()->getSpriteFrameCache();
    if (!data.plan) data.plan = std::make_shared<FramePlan>();
    FramePlan& plan = *data.plan;
    if (plan.movements.empty() || plan.cache != frames || plan.generation != frames->getGeneration()) {
        plan.cache = frames;
        plan.generation = frames->getGeneration();
        // Drops the steps of all movements together, because a sprite frame pointer in any of them
        // may be out of date.
        plan.movements.assign(data.movements.size(), {});
    }
    auto& movementPlan = plan.movements[std::size_t(&movement - data.movements.data())];
    if (movementPlan.empty()) movementPlan.resize(movement.frames.size());
    FramePlan::Frame& f = movementPlan[std::size_t(frame)];
    if (f.ready) return f.steps;
    // Set before the lookups, so a sprite frame that is not found stays null and is not searched
    // for again until the plan starts over.
    f.ready = true;
    for (const auto& [partName, d] : movement.frames[std::size_t(frame)]) {
        // The first part of the name, as getBone() finds it.
        std::size_t part = 0;
        while (part < data.parts.size() && data.parts[part].name != partName) ++part;
        // With parts body and arm, "arm" gives 1, while "leg" runs to 2, the part count, and gets
        // no step.
        if (part == data.parts.size()) continue;
        FramePlan::Step step;
        step.part = part;
        step.display = &d;
        if (!d.frame.empty()) step.frame = frames->getSpriteFrameByName(d.frame);
        f.steps.push_back(step);
    }
    return f.steps;
}

}  // namespace

void Armature::showFrame(const MovementData& movement, int frame) {
    if (frame < 0 || frame >= int(movement.frames.size())) return;
    // A movement of other data (never ours) has no plan: nothing of it can show.
    if (data_->movements.empty() || &movement < data_->movements.data() ||
        &movement >= data_->movements.data() + data_->movements.size())
        return;
    for (const FramePlan::Step& s : stepsOf(*data_, movement, frame)) {
        if (s.part >= bones_.size()) continue;
        Sprite* bone = bones_[s.part];
        const PartDisplay& d = *s.display;
        // A sprite frame name wins over a picture file; with neither, the bone keeps its present
        // picture.
        if (!d.frame.empty()) {
            if (!s.frame) {
                if (reported_.insert(d.frame).second)
                    Director::getInstance()->getMediaCaches()->missing.report(
                        "frame", d.frame, "animation: '" + data_->name + "' has no sprite frame '" + d.frame + "'");
            } else if (s.frame != bone->getSpriteFrame()) {
                bone->setSpriteFrame(s.frame);
            }
        } else if (!d.file.empty()) {
            if (!bone->setTexture(d.file) && reported_.insert(d.file).second)
                Director::getInstance()->getMediaCaches()->missing.report(
                    "picture", d.file, "animation: '" + data_->name + "' has no picture '" + d.file + "'");
        }
        // When only x is set, y is read back from the bone, so the unset coordinate stays where an
        // earlier frame or caller left it.
        if (d.x || d.y) bone->setPosition(d.x.value_or(bone->getPositionX()), d.y.value_or(bone->getPositionY()));
        if (d.scaleX) bone->setScaleX(*d.scaleX);
        if (d.scaleY) bone->setScaleY(*d.scaleY);
        if (d.rotation) bone->setRotation(*d.rotation);
        if (d.opacity) bone->setOpacity(uint8_t(*d.opacity));
        if (d.visible) bone->setVisible(*d.visible);
    }
}

}  // namespace eng

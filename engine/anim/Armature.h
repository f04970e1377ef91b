#pragma once
// An animation node: one sprite per part, showing what the playing movement's current frame says.
// Created by animation name from the animations the director has loaded.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/ArmatureAnimation.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite;

class Armature : public Node {
public:
    // Null (and one log line) when no loaded file defines the animation.
    static Armature* create(const std::string& animationName);
    static Armature* create(std::shared_ptr<const AnimationData> data);
    bool init(std::shared_ptr<const AnimationData> data);

    ArmatureAnimation* getAnimation() { return animation_.get(); }
    const AnimationData& getAnimationData() const { return *data_; }
    // The sprite of a part ("bone"), null for an unknown part. Its colour, program and blend are
    // the caller's to set; the animation only sets picture, place, scale, rotation, opacity and
    // visibility.
    Sprite* getBone(const std::string& partName) const;
    const std::vector<Sprite*>& getBones() const { return bones_; }

    void onEnter() override;
    void update(float dt) override;

protected:
    Armature() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&...);

    void showFrame(const MovementData& movement, int frame);

    std::shared_ptr<const AnimationData> data_;
    std::unique_ptr<ArmatureAnimation> animation_;
    std::vector<Sprite*> bones_;  // children, in part order
    std::set<std::string> reported_;  // missing pictures, logged once each
};

}  // namespace eng

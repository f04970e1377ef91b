#pragma once
// A particle system node: births, motion and drawing of one emitter's particles. Free particles
// (the default) stay where they were born when the system moves; grouped ones move with it.
#include <string>
#include <vector>

#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };

    // From a particle file ("particles/fire.plist"); null (one log line) when it cannot be read.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture* texture = nullptr);
    bool init(const ParticleConfig& config, Texture* texture);

    // Removes itself from its parent once it has stopped and its last particle has died.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void setStartColor(const Color4F& c) { emitter_.config().startColor = c; }
    const Color4F& getStartColor() const { return emitter_.config().startColor; }
    void setStartColorVar(const Color4F& c) { emitter_.config().startColorVar = c; }
    void setEndColor(const Color4F& c) { emitter_.config().endColor = c; }
    const Color4F& getEndColor() const { return emitter_.config().endColor; }
    void setEndColorVar(const Color4F& c) { emitter_.config().endColorVar = c; }
    void setDuration(float seconds) { emitter_.config().duration = seconds; }
    float getDuration() const { return emitter_.config().duration; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    void setBlendFunc(const BlendFunc& f) { blend_ = f; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* t) { texture_ = t; }

    // Above 0 the particles move in steps of this many seconds (a quiet backdrop behind a pause
    // changes the picture a few times a second); over time they keep their pace. 0: every frame.
    void setStepInterval(float seconds) { stepInterval_ = seconds > 0 ? seconds : 0; }
    float getStepInterval() const { return stepInterval_; }
    void stopSystem() { emitter_.stop(); }
    void resetSystem() { emitter_.reset(); }
    bool isActive() const { return emitter_.isActive(); }
    std::size_t getParticleCount() const { return emitter_.count(); }
    const ParticleEmitter& getEmitter() const { return emitter_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // The triangles draw() hands the renderer (world points), rebuilt each call.
    void buildGeometry(const AffineTransform& nodeToWorld);
    const std::vector<Vertex>& getVertices() const { return vertices_; }
    const std::vector<int>& getIndices() const { return indices_; }

protected:
    ParticleSystem();
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&...);

    ParticleEmitter emitter_;
    RefPtr<Texture> texture_;
    BlendFunc blend_;
    PositionType positionType_ = PositionType::FREE;
    bool autoRemove_ = false;
    float stepInterval_ = 0;
    double pendingStep_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace eng

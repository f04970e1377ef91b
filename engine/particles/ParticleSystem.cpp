/*
 * Puts a particle emitter into the scene as a node. Each update advances the emitter, passing a
 * world origin for free particles and zero for the others. Each draw turns the live particles into
 * textured or plain squares in world space and hands them to the renderer in one call. The vertex
 * and index buffers are members, so their storage is reused between frames.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/particles/ParticleCache.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {
// Clamping comes first because a value above 1 would wrap in 8 bits: 1.2 gives 306, which would
// become 50. 0.5 gives 128.
uint8_t channel(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// The default config only fills the member until init() replaces the emitter.
ParticleSystem::ParticleSystem() : emitter_(ParticleConfig{}) {}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    const ParticleCache::Entry* entry = Director::getInstance()->getParticleCache()->get(plistFile);
    if (!entry) return nullptr;
    return createWithConfig(entry->config, entry->texture.get());
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture* texture) {
    return createAutoreleased<ParticleSystem>(config, texture);
}

bool ParticleSystem::init(const ParticleConfig& config, Texture* texture) {
    if (!Node::init()) return false;
    // Each system its own stream of chance, the same from run to run.
    auto seed = std::uint32_t(Director::getInstance()->nextOrderOfArrival() * 2654435761u);
    emitter_ = ParticleEmitter(config, seed);
    texture_ = texture;
    blend_ = BlendFunc{config.blendSrc, config.blendDst};
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    if (stepInterval_ > 0) {
        pendingStep_ += dt;
        if (pendingStep_ + 1e-6 < stepInterval_) return;
        // Passes on all the time gathered, not just the interval: at 0.25 with frames of 0.1, the
        // third frame steps by 0.3. The small tolerance above stops rounding from delaying a due
        // step by a frame.
        dt = float(pendingStep_);
        pendingStep_ = 0;
    }
    Vec2 origin = positionType_ == PositionType::FREE ? convertToWorldSpace(Vec2()) : Vec2();
    emitter_.update(dt, origin);
    if (autoRemove_ && emitter_.isFinished() && parent_) {
        // The parent may hold the last reference, so this one keeps the node alive until the
        // removal has returned.
        RefPtr<ParticleSystem> keep(this);
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::buildGeometry(const AffineTransform& t) {
    const auto& ps = emitter_.particles();
    vertices_.resize(ps.size() * 4);
    indices_.resize(ps.size() * 6);
    // One size factor for both axes: scaling by 2 and 2 gives determinant 4 and factor 2. fabs
    // covers mirrored nodes, whose determinant is negative. The node's rotation moves the centres
    // but does not turn the squares.
    float scale = std::sqrt(std::fabs(t.determinant()));
    Vec2 nodeOrigin = t.apply(Vec2());
    float tw = texture_ ? 1.0f : 0.0f;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const Particle& p = ps[i];
        // Free particles stay at their birth place; the others move with the node.
        Vec2 centre = positionType_ == PositionType::FREE ? p.origin + t.applyToVector(p.pos)
                                                          : nodeOrigin + t.applyToVector(p.pos);
        float h = p.size * scale / 2;
        // Spin is clockwise on screen.
        float r = -p.spin * 3.14159265f / 180.0f;
        // Half the size is already multiplied in, so the corners below need only sums.
        float c = std::cos(r) * h, s = std::sin(r) * h;
        Color4B col(channel(p.color.r), channel(p.color.g), channel(p.color.b),
                    uint8_t(channel(p.color.a) * getDisplayedOpacity() / 255));
        Vertex* v = &vertices_[i * 4];
        v[0] = {centre.x - c + s, centre.y - s - c, col, 0, tw};   // bottom-left
        v[1] = {centre.x + c + s, centre.y + s - c, col, tw, tw};  // bottom-right
        v[2] = {centre.x - c - s, centre.y - s + c, col, 0, 0};    // top-left
        v[3] = {centre.x + c - s, centre.y + s + c, col, tw, 0};   // top-right
        int b = int(i * 4);
        int* k = &indices_[i * 6];
        // Two triangles share the edge between corners 1 and 2 and wind the same way. Particle 2
        // starts at vertex 8 and gives 8, 9, 10 and 9, 11, 10.
        k[0] = b;
        k[1] = b + 1;
        k[2] = b + 2;
        k[3] = b + 1;
        k[4] = b + 3;
        k[5] = b + 2;
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& t) {
    if (emitter_.count() == 0) return;
    // Rebuilt even when no step ran, since the node's transform or opacity may have changed.
    buildGeometry(t);
    renderer.drawTriangles(texture_.get(), vertices_.data(), vertices_.size(), indices_.data(), indices_.size(),
                           blend_.toMode());
}

}  // namespace eng

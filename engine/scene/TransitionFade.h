#pragma once
// Scene changes that take time. While one runs, both scenes are in the tree of the running scene's
// life: the outgoing one keeps running until the end, the incoming one has entered from the start.
// Touches that begin during a transition are dropped.
#include "engine/base/Color.h"
#include "engine/scene/Scene.h"

namespace eng {

class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    // 0 at the start, 1 at the end.
    float getProgress() const;

    void onEnter() override;
    void onExit() override;

    // The director hands over the scene being left when the transition starts.
    void setOutScene(Scene* out) { out_ = out; }

protected:
    bool initWithDuration(float duration, Scene* in);
    void update(float dt) override;

    RefPtr<Scene> in_, out_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

// Fades the old scene out towards a colour, then the new one in from it. The colour never covers
// the scenes whole: its deepest frame still shows one of them, so a change of screens never shows a
// frame of the colour alone.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::black());
    bool init(float duration, Scene* scene, const Color3B& color);
    const Color3B& getFadeColor() const { return color_; }
    static constexpr float kDeepestCover = 0.8f;
    // Opacity of the colour over everything, 0 to 255 * kDeepestCover.
    uint8_t getCoverOpacity() const;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    TransitionFade() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);
    Color3B color_;
};

}  // namespace eng

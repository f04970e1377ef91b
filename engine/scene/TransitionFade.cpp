/*
 * Runs a timed change from one scene to another and draws a fade between them. Entering the
 * transition also enters the incoming scene, update() adds up time, and at the duration the
 * director is told to finish. visit() reads the same elapsed time through getProgress() to choose
 * the scene and the cover.
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Director.h"

namespace eng {

bool TransitionScene::initWithDuration(float duration, Scene* in) {
    if (!in) {
        log("Transition: no scene to bring in");
        return false;
    }
    if (!Scene::init()) return false;
    in_ = in;
    duration_ = std::max(0.f, duration);
    return true;
}

float TransitionScene::getProgress() const {
    // A zero duration counts as complete, which avoids the division and shows the incoming scene
    // uncovered.
    if (duration_ <= 0) return 1.f;
    return std::clamp(float(elapsed_ / duration_), 0.f, 1.f);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // It starts during a frame's scene switch; that frame counts as its first, as an action's would.
    elapsed_ = Director::getInstance()->getDeltaTime();
    finished_ = false;
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
    scheduleUpdate();
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (out_ && out_->isRunning()) out_->onExit();
    // The incoming scene gets no onExit() here: it stays entered and only learns that the
    // transition is over.
    in_->onEnterTransitionDidFinish();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    if (elapsed_ + 1e-5 >= duration_) {
        // Set before the director is called, so a further update() cannot finish twice.
        finished_ = true;
        unscheduleUpdate();
        Director::getInstance()->finishTransition(this, in_.get());
    }
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    color_ = color;
    return initWithDuration(duration, scene);
}

uint8_t TransitionFade::getCoverOpacity() const {
    float p = getProgress();
    // Rises to 1 at half time, then falls: progress 0.25 gives 0.5, an opacity of 0.5 * 0.8 * 255
    // = 102.
    float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
    if (finished_) cover = 0;
    return uint8_t(std::lround(std::clamp(cover, 0.f, 1.f) * kDeepestCover * 255));
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // The scenes swap at progress 0.5, exactly where the cover is deepest.
    bool firstHalf = getProgress() < 0.5f && !finished_;
    Scene* shown = firstHalf ? out_.get() : in_.get();
    if (shown) shown->visit(renderer, parentToWorld);
    Director* d = Director::getInstance();
    if (RenderTarget* target = d->getRenderer()) {
        Size win = d->getWinSize();
        target->fillRect(Rect(0, 0, win.width, win.height), Color4B(color_, getCoverOpacity()));
    }
}

}  // namespace eng

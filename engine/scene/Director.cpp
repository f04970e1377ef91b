/*
 * Runs the frame step, decides which scene runs in it, and maps design points to window pixels.
 * pushScene(), popScene() and replaceScene() only change stack_ and next_; switchScene() makes the
 * change later in the step, once input, actions and scheduled calls are done, so a scene is not
 * torn down from inside its own callbacks. The scales, viewOffset_ and winSize_ are set together
 * and serve both drawing and touch conversion, which must agree. Decoded pictures wait by name in
 * uploads_ and go to the renderer within a byte budget per frame. endScenes() takes the scenes
 * down and puts the settings back to their starting values.
 */
#include "engine/scene/Director.h"

#include <algorithm>
#include <chrono>

#include "engine/anim/AnimationDataManager.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleCache.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/MediaCaches.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Scheduler.h"
#include "engine/ui/LayoutCache.h"

namespace eng {

Director* Director::getInstance() {
    // Never destroyed: nodes may die during static destruction and still call back into it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      fileUtils_(std::make_unique<FileUtils>()),
      media_(std::make_unique<MediaCaches>()),
      audio_(std::make_unique<RecordingAudio>()),
      particles_(std::make_unique<ParticleCache>()),
      layouts_(std::make_unique<ui::LayoutCache>()) {
    media_->useFiles(fileUtils_.get());
    // An animation file that cannot be read is reported through the returned flag, since an empty
    // text could also be an empty file.
    animations_ = std::make_unique<AnimationDataManager>([this](const std::string& path, std::string& text) {
        bool ok = false;
        text = fileUtils_->getStringFromFile(path, &ok);
        return ok;
    });
    // Gives winSize_ and the scales their values before anyone sets a frame or design size.
    applyViewPolicy();
}

// Opened at first use, so setKeyValueStorePath() can still choose the file beforehand.
KeyValueStore* Director::getKeyValueStore() {
    if (!keyValueStore_) {
        std::string path = keyValueStorePath_.empty() ? KeyValueStore::defaultPath() : keyValueStorePath_;
        keyValueStore_ = std::make_unique<KeyValueStore>(path);
    }
    return keyValueStore_.get();
}

void Director::closeKeyValueStore() { keyValueStore_.reset(); }

void Director::setKeyValueStorePath(const std::string& path) {
    // Closing the open store makes the next getKeyValueStore() open the new path; pointers to the
    // old store are dead from here on.
    keyValueStore_.reset();
    keyValueStorePath_ = path;
}

// These four point into media_, which reset() clears in place and does not replace.
TextureCache* Director::getTextureCache() const { return &media_->textures; }
SpriteFrameCache* Director::getSpriteFrameCache() const { return &media_->frames; }
ProgramCache* Director::getProgramCache() const { return &media_->programs; }
Font* Director::getFont() const { return &media_->font; }

void Director::setAudioEngine(std::unique_ptr<AudioEngine> audio) {
    if (audio_) {
        audio_->stopAllEffects();
        audio_->stopBackgroundMusic();
    }
    // Null brings back the recording engine, so audio_ is never left empty; mainLoop() and
    // endScenes() use it without a check.
    audio_ = audio ? std::move(audio) : std::make_unique<RecordingAudio>();
}

// --- scenes ---------------------------------------------------------------------

Scene* Director::getRunningScene() const {
    // During a transition this is the scene coming in, not the transition node that running_
    // holds.
    if (auto* t = dynamic_cast<TransitionScene*>(running_.get())) return t->getInScene();
    return running_.get();
}

bool Director::isInTransition() const { return dynamic_cast<TransitionScene*>(running_.get()) != nullptr; }

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: no scene");
        return;
    }
    if (running_ || next_) {
        replaceScene(scene);
        return;
    }
    stack_.emplace_back(scene);
    next_ = scene;
    // The first scene enters at once, inside this call, without waiting for the next frame step.
    switchScene();
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director::pushScene: no scene");
        return;
    }
    stack_.emplace_back(scene);
    // Calls within one step overwrite next_, so the last one decides what runs. The scene beneath
    // stays in stack_, which is how switchScene() knows to exit it without a cleanup.
    next_ = scene;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: no scene");
        return;
    }
    if (stack_.empty()) {
        stack_.emplace_back(scene);
    } else {
        // The replaced scene is no longer on the stack, so switchScene() cleans it up when it
        // leaves.
        stack_.back() = scene;
    }
    next_ = scene;
}

void Director::popScene() {
    if (stack_.size() <= 1) {
        log("Director::popScene: no scene beneath the root; nothing popped");
        return;
    }
    // Held here because pop_back() may drop the last other reference while top is still looked at.
    RefPtr<Scene> top = stack_.back();
    stack_.pop_back();
    // A covered scene that never ran again just goes; the running one leaves at the switch.
    if (top != running_ && top.get() != next_.get() && !top->isRunning()) top->cleanup();
    // With A beneath a running B, the stack is now just A and next_ is A; at the switch B is found
    // off the stack, so it exits with a cleanup.
    next_ = stack_.back();
}

void Director::popToRootScene() {
    if (stack_.size() <= 1) return;
    while (stack_.size() > 1) {
        RefPtr<Scene> top = stack_.back();
        stack_.pop_back();
        // The running scene is skipped here: it has to exit before its cleanup, and switchScene()
        // does both.
        if (top != running_ && !top->isRunning()) top->cleanup();
    }
    next_ = stack_.back();
}

void Director::finishTransition(Scene* transition, Scene* incoming) {
    // Ignored when the transition is no longer the running one, or when another scene was queued
    // meanwhile: that request wins, and switchScene() ends the transition on its way to it.
    if (running_.get() != transition || next_) return;
    next_ = incoming;
}

void Director::enterScene(Scene* scene) {
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

// The reverse of enterScene(), with the cleanup last, once the scene has left. A covered scene is
// passed cleanup = false because it will enter again.
void Director::exitScene(Scene* scene, bool cleanup) {
    scene->onExitTransitionDidStart();
    scene->onExit();
    if (cleanup) scene->cleanup();
}

void Director::switchScene() {
    if (!next_) return;
    // Taken out of next_ before any scene code runs, so a scene that asks for another one in its
    // onEnter() leaves that request standing for the next switch.
    RefPtr<Scene> next = std::move(next_);
    next_ = nullptr;
    auto onStack = [this](const Scene* s) {
        return std::any_of(stack_.begin(), stack_.end(), [s](const RefPtr<Scene>& e) { return e.get() == s; });
    };

    // A running transition ends first: the scene it brought in takes its place.
    if (auto* t = dynamic_cast<TransitionScene*>(running_.get())) {
        // running_ and the stack entry are both about to change to the incoming scene; this
        // reference keeps the transition alive until the block ends.
        RefPtr<TransitionScene> keep(t);
        RefPtr<Scene> in(t->getInScene());
        // The transition itself was pushed or put in the stack, so its slot must pass to the
        // incoming scene; otherwise onStack() would not find that scene and the next switch would
        // clean it up.
        for (auto& s : stack_)
            if (s.get() == t) s = in;
        t->onExit();
        t->cleanup();
        // A scene covered by a pushed transition is still on the stack and keeps its state for the
        // return; one that was replaced is cleaned up.
        if (Scene* out = t->getOutScene(); out && !onStack(out)) out->cleanup();
        t->setOutScene(nullptr);
        running_ = in;
        // The usual end, queued by finishTransition(). With any other next, the switch goes on
        // below and the incoming scene is the one left.
        if (next == in) return;
    }
    // Happens when a push is undone within the same step: with A running, pushing B and popping it
    // leaves next_ at A, which must not exit and enter again.
    if (next == running_) return;

    if (auto* t = dynamic_cast<TransitionScene*>(next.get())) {
        // The transition looks after the scene being left until it ends.
        t->setOutScene(running_ ? running_.get() : Scene::create());
        running_ = next;
        if (designRule_) fitViewToRunningScene();
        running_->onEnter();
        return;
    }
    // The old scene exits before the new one enters, so the two do not overlap outside a
    // transition.
    if (running_) exitScene(running_.get(), !onStack(running_.get()));
    running_ = next;
    // A scene laid out for another window shape (built under a level that kept its own, or covered
    // while the window changed) is laid out again before it enters.
    if (designRule_) fitViewToRunningScene();
    enterScene(running_.get());
}

// --- view -----------------------------------------------------------------------

void Director::setFrameSize(float widthPixels, float heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        log("Director::setFrameSize: ignoring %gx%g", widthPixels, heightPixels);
        return;
    }
    frameSize_ = {widthPixels, heightPixels};
    applyViewPolicy();
    // The output has to be rebuilt for the new size; mainLoop() passes this on as
    // invalidateOutput() before it draws.
    needsDrawing_ = true;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log("Director::setDesignResolutionSize: ignoring %gx%g", width, height);
        return;
    }
    designSize_ = {width, height};
    policy_ = policy;
    applyViewPolicy();
}

void Director::resizeFrame(float widthPixels, float heightPixels) {
    if (!running_ || widthPixels <= 0 || heightPixels <= 0) {
        // With no scene to fit, the size is just recorded; a width or height of zero or less is
        // logged and ignored in there.
        setFrameSize(widthPixels, heightPixels);
        if (designRule_ && widthPixels > 0 && heightPixels > 0) fitViewToRunningScene();
        return;
    }
    frameSize_ = {widthPixels, heightPixels};
    needsDrawing_ = true;
    fitViewToRunningScene();
}

namespace {
// Every node of the tree, parents before their children; a handler may change the children.
void tellViewResized(Node* node) {
    // The handler may take this node off its parent, which could otherwise free it before its
    // children are reached.
    RefPtr<Node> keep(node);
    node->onViewResized();
    // Copied after the handler has run, so children it added are told too, while changes made by
    // the children's own handlers do not disturb the loop.
    const std::vector<Node*> children(node->getChildren().begin(), node->getChildren().end());
    // Keeps each child alive until its turn, so the parent check below does not read a freed node
    // when a sibling's handler removed it.
    std::vector<RefPtr<Node>> held(children.begin(), children.end());
    for (Node* child : children)
        if (child->getParent() == node) tellViewResized(child);
}
}  // namespace

// Fits in one of two ways. With a design rule and a scene that does not keep its layout, the
// design size is chosen anew and the scene is laid out again. Otherwise the scene keeps its size
// and is scaled to fit whole, with bars where the shapes differ.
void Director::fitViewToRunningScene() {
    Scene* scene = getRunningScene();
    if (designRule_ && (!scene || !scene->keepsLayoutOnResize())) {
        const DesignChoice choice = designRule_(frameSize_);
        // A rule that answers with an empty size leaves the design size and policy as they were;
        // the new frame size is still applied.
        if (choice.size.width > 0 && choice.size.height > 0) {
            designSize_ = choice.size;
            policy_ = choice.policy;
        }
        applyViewPolicy();
        if (!scene) return;
        const Size laidOut = scene->getContentSize();
        // The scene already has this size, so only the scale changed and no node needs to be told.
        if (laidOut.width == winSize_.width && laidOut.height == winSize_.height) return;
        log("Director: the window is now %gx%g; the scene is laid out again at %gx%g", frameSize_.width,
            frameSize_.height, winSize_.width, winSize_.height);
        scene->setContentSize(winSize_);
        tellViewResized(scene);
        return;
    }
    if (!scene) {
        applyViewPolicy();
        return;
    }
    // A scene without a width of its own falls back to winSize_, which also avoids dividing by
    // zero below.
    const Size laidOut = scene->getContentSize().width > 0 ? scene->getContentSize() : winSize_;
    // The smaller scale lets both sides fit. A 1280x720 layout in a 1000x720 window gets
    // min(0.78125, 1) = 0.78125 and is drawn 1000x562.5, with bars of 78.75 pixels above and
    // below.
    const float s = std::min(frameSize_.width / laidOut.width, frameSize_.height / laidOut.height);
    const Vec2 offset{(frameSize_.width - s * laidOut.width) / 2, (frameSize_.height - s * laidOut.height) / 2};
    if (laidOut.width == winSize_.width && laidOut.height == winSize_.height && s == scaleX_ && s == scaleY_ &&
        offset.x == viewOffset_.x && offset.y == viewOffset_.y)
        return;
    log("Director: the window is now %gx%g; the scene keeps its %gx%g layout, fitted whole", frameSize_.width,
        frameSize_.height, laidOut.width, laidOut.height);
    // From here winSize_ is the kept layout and not what the policy would give; the next
    // applyViewPolicy() overwrites it along with the scales and the offset.
    winSize_ = laidOut;
    scaleX_ = scaleY_ = s;
    viewOffset_ = offset;
    // Its bars changed: whatever covers the whole window follows them.
    tellViewResized(scene);
}

// Derives the scales and winSize_ from the frame size, design size and policy, and removes the
// bars left by a fitted layout. It divides by the design size, which is why the setters refuse
// zero.
void Director::applyViewPolicy() {
    viewOffset_ = {0, 0};
    switch (policy_) {
        case ResolutionPolicy::FIXED_HEIGHT:
            // The design height is kept and the width follows the window: design height 720 in a
            // 2400x1080 frame gives scale 1.5 and a winSize_ of 1600x720.
            scaleX_ = scaleY_ = frameSize_.height / designSize_.height;
            winSize_ = {frameSize_.width / scaleX_, designSize_.height};
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            // The width is kept and the height follows: design width 1280 in a 1280x960 frame
            // gives scale 1 and a winSize_ of 1280x960.
            scaleX_ = scaleY_ = frameSize_.width / designSize_.width;
            winSize_ = {designSize_.width, frameSize_.height / scaleY_};
            break;
        case ResolutionPolicy::EXACT_FIT:
            // Each axis has its own scale, so the picture is stretched when the shapes differ: a
            // 1280x720 design in a 1280x1440 frame gets scales 1 and 2.
            scaleX_ = frameSize_.width / designSize_.width;
            scaleY_ = frameSize_.height / designSize_.height;
            winSize_ = designSize_;
            break;
    }
}

// Frame pixels count down from the top and design points up from the bottom, hence the flip. At
// scale 1.5, with no offset and a frame height of 1080, pixel (150, 1080) becomes (100, 0) and
// pixel (150, 0) becomes (100, 720).
Vec2 Director::convertFrameToDesign(const Vec2& pixel) const {
    return {(pixel.x - viewOffset_.x) / scaleX_, (frameSize_.height - pixel.y - viewOffset_.y) / scaleY_};
}

// The inverse of convertFrameToDesign(), and it must stay so, or touches land beside what is
// drawn: at the same scale, (100, 0) goes back to pixel (150, 1080).
AffineTransform Director::getDesignToFrameTransform() const {
    // x' = sx * x + ox, y' = frameH - (sy * y + oy)
    return {scaleX_, 0, 0, -scaleY_, viewOffset_.x, frameSize_.height - viewOffset_.y};
}

// --- input ----------------------------------------------------------------------

void Director::queueTouchBegan(int id, const Vec2& p) { input_.push_back({Input::Kind::TouchBegan, id, p}); }
void Director::queueTouchMoved(int id, const Vec2& p) { input_.push_back({Input::Kind::TouchMoved, id, p}); }
void Director::queueTouchEnded(int id, const Vec2& p) { input_.push_back({Input::Kind::TouchEnded, id, p}); }
void Director::queueTouchCancelled(int id, const Vec2& p) {
    input_.push_back({Input::Kind::TouchCancelled, id, p});
}
void Director::queueKeyPressed(int keyCode) { input_.push_back({Input::Kind::KeyPressed, keyCode, {}}); }
void Director::queueKeyReleased(int keyCode) { input_.push_back({Input::Kind::KeyReleased, keyCode, {}}); }

void Director::dispatchQueuedInput() {
    if (input_.empty()) return;
    std::vector<Input> batch;
    // Handlers may queue more input; it lands in the emptied input_ and is handled in the next
    // step, so this loop ends.
    batch.swap(input_);
    EventDispatcher& ed = *eventDispatcher_;
    std::size_t i = 0;
    while (i < batch.size()) {
        Input::Kind kind = batch[i].kind;
        if (kind == Input::Kind::KeyPressed || kind == Input::Kind::KeyReleased) {
            // Keys are dropped during a transition, as new touches are.
            if (!isInTransition()) {
                if (kind == Input::Kind::KeyPressed)
                    ed.keyPressed(batch[i].id);
                else
                    ed.keyReleased(batch[i].id);
            }
            ++i;
            continue;
        }
        // Touches of one kind in a row travel together, as a multi-touch event does.
        std::vector<std::pair<int, Vec2>> touches;
        // Order is kept and only neighbours of one kind are joined: Began 1, Began 2, Moved 1
        // becomes one touchesBegan with two touches, then one touchesMoved.
        for (; i < batch.size() && batch[i].kind == kind; ++i) touches.emplace_back(batch[i].id, batch[i].location);
        switch (kind) {
            case Input::Kind::TouchBegan:
                // Only new touches are dropped during a transition. Moves, ends and cancels still
                // go through, so a touch that began earlier can finish.
                if (!isInTransition()) ed.touchesBegan(touches);
                break;
            case Input::Kind::TouchMoved: ed.touchesMoved(touches); break;
            case Input::Kind::TouchEnded: ed.touchesEnded(touches); break;
            case Input::Kind::TouchCancelled: ed.touchesCancelled(touches); break;
            default: break;
        }
    }
}

// --- frames -----------------------------------------------------------------------

void Director::mainLoop(float dt) {
    const auto start = std::chrono::steady_clock::now();
    ++frames_;
    deltaTime_ = dt;
    // Comes before the updates, so what a handler starts already moves in this step.
    dispatchQueuedInput();
    // Pausing stops actions and scheduled calls only; input, audio, scene changes and drawing go
    // on.
    if (!paused_) {
        actionManager_->update(dt);
        scheduler_->update(dt);
    }
    audio_->update(dt);
    switchScene();
    // Pictures decoded in the background join the cache here, on the main thread; one picture that
    // left it is freed.
    media_->textures.update();
    media_->textures.dropRetired(1);
    // Uploaded ahead of their first draw where only the uploaded copy is kept (a window), a band of
    // rows a frame: a level's pictures go up over the frames of the scene change before it shows.
    queueArrivedPictures();
    if (renderer_) {
        // SIZE_MAX means no limit: these go up whole in this frame. Without a renderer the list is
        // not taken and keeps waiting.
        for (const RefPtr<Texture>& t : media_->textures.takeUploadsSoon()) renderer_->prepareTexture(t.get(), SIZE_MAX);
        prepareWaitingPictures(kUploadBytesPerFrame);
    }
    lastPresented_ = false;
    if (renderer_) {
        if (needsDrawing_) {
            renderer_->invalidateOutput();
            needsDrawing_ = false;
        }
        drawRunningScene();
    }
    // Last in the step, so objects autoreleased during the updates or the drawing stay alive until
    // the frame is finished.
    AutoreleasePool::current().drain();
    lastFrameSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Director::drawRunningScene() {
    renderer_->setViewTransform(getDesignToFrameTransform());
    renderer_->beginFrame();
    if (running_) running_->visit(renderer_->nodeRenderer(), AffineTransform::identity());
    renderer_->endFrame();
    ++framesDrawn_;
    // The renderer may draw a frame without presenting it, so the two are counted apart.
    lastPresented_ = renderer_->wasLastFramePresented();
    if (lastPresented_) ++framesPresented_;
}

// Draws the scene as it stands: no time passes, no input is handled and no scene is switched, but
// the frame counts as drawn.
void Director::drawStill() {
    if (!renderer_) return;
    drawRunningScene();
    AutoreleasePool::current().drain();
}

void Director::queueArrivedPictures() {
    // Only names are queued, so the list keeps no texture alive; one that leaves the cache is
    // skipped when its turn comes.
    for (const RefPtr<Texture>& t : media_->textures.takeArrived()) uploads_.push_back(t->getName());
    // Steps without a renderer (headless, catch-up) keep a bounded list; the oldest go up at their draw.
    constexpr std::size_t kMostWaiting = 256;
    while (uploads_.size() > kMostWaiting) uploads_.pop_front();
}

void Director::prepareWaitingPictures(std::size_t budgetBytes) {
    TextureCache& cache = media_->textures;
    std::size_t waiting = 0;
    // Adds up the pixel bytes still in memory for the queued names; pictures gone from the cache
    // or without pixels count nothing.
    for (const std::string& name : uploads_)
        if (Texture* t = cache.getTextureForKey(name); t && t->hasPixels()) waiting += t->getImage().pixels.size();
    // Over the line, the frame takes what brings the waiting copies back under it.
    if (waiting > kUploadQueueBytes) budgetBytes = std::max(budgetBytes, waiting - kUploadQueueBytes);
    // The loop ends because each turn either removes a name or uses up budget. For example, if the
    // waiting copies are 30 MB over the line and the usual budget is 4 MB, this frame may spend 30
    // MB.
    while (!uploads_.empty() && budgetBytes > 0) {
        Texture* t = cache.getTextureForKey(uploads_.front());
        // A picture larger than the budget goes up in parts: its name stays at the front until a
        // call spends nothing.
        const std::size_t spent = t ? renderer_->prepareTexture(t, budgetBytes) : 0;
        if (spent == 0) {
            uploads_.pop_front();  // wholly up, gone, or not one the renderer prepares ahead
            continue;
        }
        // The sizes are unsigned, so a last step that spends more than was left must end at 0 and
        // not wrap round to a huge budget.
        budgetBytes = spent >= budgetBytes ? 0 : budgetBytes - spent;
    }
}

void Director::preparePictures(RenderTarget* target) {
    // Done even without a target, so a caller with no renderer still gets its loads finished and
    // cached.
    media_->textures.waitForAsyncLoads();
    if (!target) return;
    // The answer is dropped on purpose, and the queue emptied with it: everything in the cache is
    // prepared whole below, so nothing needs to wait for later frames.
    media_->textures.takeArrived();
    uploads_.clear();
    // Every picture in the cache, also those loaded at once (the play sheet).
    media_->textures.forEachTexture([&](Texture* t) { target->prepareTexture(t, SIZE_MAX); });
}

void Director::reset() {
    // Scenes go first, while the caches their nodes drew from are still filled.
    endScenes();
    animations_->clear();
    particles_->clear();
    layouts_->clear();
    media_->clear();
}

void Director::resetKeepingMedia() {
    endScenes();
    // Keeping the media includes loads still under way: they are finished and cached before this
    // returns.
    media_->textures.waitForAsyncLoads();
}

void Director::endScenes() {
    hasPointer_ = false;
    input_.clear();
    next_ = nullptr;
    // Held locally while running_ is already empty, so code called during the teardown finds no
    // running scene.
    RefPtr<Scene> running = std::move(running_);
    running_ = nullptr;
    if (auto* t = dynamic_cast<TransitionScene*>(running.get())) {
        // Both scenes of a transition have entered; end them with it.
        RefPtr<Scene> in(t->getInScene()), out(t->getOutScene());
        t->onExit();
        t->cleanup();
        t->setOutScene(nullptr);
        // The incoming scene is exited only if it still runs after the transition's own exit, so
        // it does not leave twice.
        if (in->isRunning()) exitScene(in.get(), true);
        in->cleanup();
        if (out) out->cleanup();
    } else if (running) {
        exitScene(running.get(), true);
    }
    std::vector<RefPtr<Scene>> stack;
    // Swapped out first, so a cleanup that looks at or changes the stack does not disturb the
    // loop.
    stack.swap(stack_);
    for (auto& s : stack)
        if (s != running) s->cleanup();
    // The last references held here go before the drain, so nodes are gone by the time the
    // managers below are emptied.
    stack.clear();
    running = nullptr;
    AutoreleasePool::current().drain();
    // Clears what the scenes' own cleanup left behind, so no action, timer or listener carries
    // over to the next run.
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    eventDispatcher_->removeAllEventListeners();
    if (auto* recording = dynamic_cast<RecordingAudio*>(audio_.get())) {
        recording->reset();
    } else {
        audio_->stopAllEffects();
        audio_->stopBackgroundMusic();
    }
    // The director does not own the renderer; whoever runs it again has to set one, and until then
    // mainLoop() steps without drawing.
    renderer_ = nullptr;
    uploads_.clear();
    paused_ = false;
    animating_ = true;
    frames_ = 0;
    framesDrawn_ = framesPresented_ = 0;
    lastPresented_ = false;
    needsDrawing_ = true;
    deltaTime_ = 0;
    lastFrameSeconds_ = 0;
    animationInterval_ = 1.0 / 60.0;
    frameSize_ = {1280, 720};
    designSize_ = {1280, 720};
    policy_ = ResolutionPolicy::FIXED_HEIGHT;
    designRule_ = nullptr;
    // Needed after the sizes above are put back: 1280x720 in both gives scale 1, no offset and a
    // winSize_ of 1280x720.
    applyViewPolicy();
}

}  // namespace eng

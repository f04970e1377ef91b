#pragma once
// The engine's one singleton: it owns the scheduler, the action manager and the event dispatcher,
// keeps the scene stack and the view, and runs one frame per mainLoop call.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class ActionManager;
class AnimationDataManager;
class AudioEngine;
class ParticleCache;
class EventDispatcher;
class FileUtils;
class KeyValueStore;
class Font;
class ProgramCache;
class SpriteFrameCache;
class TextureCache;
struct MediaCaches;
class RenderTarget;
class Texture;
class Scene;
class Scheduler;
namespace ui {
class LayoutCache;
}

// How the design resolution maps onto the window.
enum class ResolutionPolicy {
    FIXED_HEIGHT,  // the design height fills the window; the width follows the window's shape
    FIXED_WIDTH,   // the design width fills the window; the height follows
    EXACT_FIT,     // both fill the window, stretched
};

class Director {
public:
    static Director* getInstance();

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    // The picture caches; pictures and sheets are looked up through getFileUtils().
    TextureCache* getTextureCache() const;
    SpriteFrameCache* getSpriteFrameCache() const;
    ProgramCache* getProgramCache() const;
    // Text pictures and their cache.
    Font* getFont() const;
    MediaCaches* getMediaCaches() const { return media_.get(); }

    // --- files and settings -----------------------------------------------------
    FileUtils* getFileUtils() const { return fileUtils_.get(); }
    // The settings store, opened on first use: at the path chosen below, else in the user's data
    // folder ("profile.db").
    KeyValueStore* getKeyValueStore();
    // Chooses the store's file (a test's own folder); a store already open is closed first.
    void setKeyValueStorePath(const std::string& path);
    // Closes the store (checkpointed, so the file alone holds everything); the next use opens it again.
    void closeKeyValueStore();

    // --- audio and animations ---------------------------------------------------
    // The process's audio: a recording engine that plays nothing until the host installs a real one.
    AudioEngine* getAudioEngine() const { return audio_.get(); }
    // Takes the engine; the previous one is stopped and destroyed (null installs a recording one).
    void setAudioEngine(std::unique_ptr<AudioEngine> audio);
    // The frame animations loaded so far, read through the files above.
    AnimationDataManager* getAnimationDataManager() const { return animations_.get(); }
    // Particle files read so far.
    ParticleCache* getParticleCache() const { return particles_.get(); }
    // Layout files parsed so far.
    ui::LayoutCache* getLayoutCache() const { return layouts_.get(); }

    // --- scenes ---------------------------------------------------------------
    // The scene on top. While a transition runs this is the scene coming in, so that lookups among
    // its children keep working during the fade.
    Scene* getRunningScene() const;
    // The scene drawn this frame (the transition itself while one runs).
    Scene* getDrawnScene() const { return running_.get(); }
    bool isInTransition() const;
    std::size_t getSceneStackSize() const { return stack_.size(); }
    // The scene at depth index of the stack (0 the root), or null past its top.
    Scene* getSceneAt(std::size_t index) const { return index < stack_.size() ? stack_[index].get() : nullptr; }
    // The first scene starts at once; with a running scene this replaces it.
    void runWithScene(Scene* scene);
    // These take effect in the next frame, after its jobs and actions and before drawing, so a scene
    // may replace itself from its own call-back.
    void pushScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Popping the root scene does nothing: quitting belongs to the host.
    void popScene();
    void popToRootScene();

    // --- view -----------------------------------------------------------------
    void setFrameSize(float widthPixels, float heightPixels);
    // The design size and policy for a window of a given shape, as the game chooses them.
    struct DesignChoice {
        Size size;
        ResolutionPolicy policy = ResolutionPolicy::FIXED_HEIGHT;
    };
    using DesignRule = std::function<DesignChoice(const Size& framePixels)>;
    // With a rule, a resize (and a scene coming to the top) lays the running scene out again for the
    // window's shape, unless the scene keeps its layout (Scene::setKeepsLayoutOnResize).
    void setDesignRule(DesignRule rule) { designRule_ = std::move(rule); }
    bool hasDesignRule() const { return bool(designRule_); }
    // The window changed size under a running scene. A scene that keeps its layout, or any scene when
    // there is no rule, keeps its size in design points and is scaled to fit the new window whole,
    // centred, with bars where the shapes differ; any other gets the rule's design size for the new
    // shape and every node in it hears onViewResized(). Without a running scene it is setFrameSize.
    void resizeFrame(float widthPixels, float heightPixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The window in design points.
    Size getWinSize() const { return winSize_; }
    // The whole window in the running scene's points: the scene itself, and the bars beside it when it
    // keeps its layout in a window of another shape (the origin is then below and left of 0, 0).
    Size getVisibleSize() const { return {frameSize_.width / scaleX_, frameSize_.height / scaleY_}; }
    Vec2 getVisibleOrigin() const { return {-viewOffset_.x / scaleX_, -viewOffset_.y / scaleY_}; }
    float getViewScaleX() const { return scaleX_; }
    float getViewScaleY() const { return scaleY_; }
    // Window pixels (origin top-left, y down) to design points (origin bottom-left, y up).
    Vec2 convertFrameToDesign(const Vec2& pixel) const;
    // Design points to window pixels; the renderer applies this last.
    AffineTransform getDesignToFrameTransform() const;

    // --- frames ---------------------------------------------------------------
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    // One frame: the input queued for it, actions and jobs, a pending scene change, drawing, and
    // the drain of the auto-release pool.
    void mainLoop(float dt);
    // Draws the running scene as it stands, with no step of time, input or logic: a window that lost
    // its picture while the game is in the background (covered and uncovered) shows it again. Presents
    // only when the output no longer shows that frame.
    void drawStill();
    std::uint64_t getTotalFrames() const { return frames_; }
    // Frames walked to a renderer, and those of them that were drawn and presented: a frame that
    // would show exactly what the output already shows is neither (the logic steps all the same).
    std::uint64_t getFramesDrawn() const { return framesDrawn_; }
    std::uint64_t getFramesPresented() const { return framesPresented_; }
    bool wasLastFramePresented() const { return lastPresented_; }
    // The output lost its picture (a window exposed again, a new context): the next frame with a
    // renderer draws and presents whatever it holds. A resize does this itself.
    void setNeedsDrawing() { needsDrawing_ = true; }
    // Wall time of the last mainLoop call: input, logic, the scene change and drawing.
    double getLastFrameSeconds() const { return lastFrameSeconds_; }
    float getDeltaTime() const { return deltaTime_; }
    // While paused, frames draw but no job or action runs.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // While stopped (the app is in the background) the host runs no frames at all.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimationRunning() const { return animating_; }

    // --- input, in design points, delivered at the start of the next frame -------
    void queueTouchBegan(int id, const Vec2& location);
    void queueTouchMoved(int id, const Vec2& location);
    void queueTouchEnded(int id, const Vec2& location);
    void queueTouchCancelled(int id, const Vec2& location);
    // Where the mouse last was (design points), pressed or not; the touches of the mouse set it too.
    void setPointerLocation(const Vec2& location) {
        pointer_ = location;
        hasPointer_ = true;
    }
    const Vec2& getPointerLocation() const { return pointer_; }
    bool hasPointer() const { return hasPointer_; }
    void queueKeyPressed(int keyCode);
    void queueKeyReleased(int keyCode);

    void setRenderer(RenderTarget* renderer) { renderer_ = renderer; }
    RenderTarget* getRenderer() const { return renderer_; }
    // Pictures that joined the cache go to the renderer a band at a time, this many bytes a frame
    // (more while more than kUploadQueueBytes wait, so decoded copies do not pile up in memory).
    static constexpr std::size_t kUploadBytesPerFrame = std::size_t(1) << 20;
    static constexpr std::size_t kUploadQueueBytes = std::size_t(16) << 20;
    // Before a first frame (a host opening a scene directly, with no screen before it to carry the
    // work): waits for the pictures still decoding and hands every cached one to `target` whole.
    void preparePictures(RenderTarget* target);
    // Pictures still waiting to go to the renderer.
    std::size_t getPicturesWaitingForUpload() const { return uploads_.size(); }

    // Ends every scene and job, forgets listeners, queued input, the renderer and every loaded
    // picture, and restores the default view (a 1280 x 720 window and design size), so that a test
    // starts clean. File search paths and the sheet key stay.
    void reset();
    // The same, but the loaded media stay (textures, sheets, recoloured balls, text, animations,
    // particles, layouts): what one level leaves for the next.
    void resetKeepingMedia();

    // Stamps nodes as they arrive in the tree; keeps equal z-orders stable.
    std::uint64_t nextOrderOfArrival() { return ++arrivals_; }

    // Called by a transition when it has finished: the scene it brought in takes its place.
    void finishTransition(Scene* transition, Scene* incoming);

private:
    void endScenes();
    Director();
    ~Director() = delete;
    struct Input {
        enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };
        Kind kind;
        int id;  // touch id or key code
        Vec2 location;
    };
    void applyViewPolicy();
    // Sets the view for the running scene and the frame as they are now (see resizeFrame).
    void fitViewToRunningScene();
    void dispatchQueuedInput();
    void switchScene();
    void enterScene(Scene* scene);
    void exitScene(Scene* scene, bool cleanup);

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<FileUtils> fileUtils_;
    std::unique_ptr<KeyValueStore> keyValueStore_;
    std::string keyValueStorePath_;
    std::unique_ptr<MediaCaches> media_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<AnimationDataManager> animations_;
    std::unique_ptr<ParticleCache> particles_;
    std::unique_ptr<ui::LayoutCache> layouts_;

    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool cleanupRunning_ = false;  // the running scene is not kept in the stack below the next one

    Size frameSize_{1280, 720};
    Size designSize_{1280, 720};
    ResolutionPolicy policy_ = ResolutionPolicy::FIXED_HEIGHT;
    Size winSize_{1280, 720};
    float scaleX_ = 1, scaleY_ = 1;
    Vec2 viewOffset_{0, 0};  // window pixels left of and below the scene (the bars), after a resize
    DesignRule designRule_;

    double animationInterval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    std::uint64_t frames_ = 0;
    Vec2 pointer_;
    bool hasPointer_ = false;
    float deltaTime_ = 0;
    double lastFrameSeconds_ = 0;
    std::uint64_t framesDrawn_ = 0, framesPresented_ = 0;
    bool lastPresented_ = false;
    bool needsDrawing_ = true;
    bool paused_ = false;
    bool animating_ = true;
    std::uint64_t arrivals_ = 0;
    std::vector<Input> input_;
    RenderTarget* renderer_ = nullptr;
    // By name: a picture that leaves the cache before it went up is not kept for it.
    std::deque<std::string> uploads_;
    void queueArrivedPictures();
    void drawRunningScene();
    void prepareWaitingPictures(std::size_t budgetBytes);
};

}  // namespace eng

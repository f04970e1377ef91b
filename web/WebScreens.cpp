/*
 * Opens a level at once when its files are in, and otherwise returns a waiting scene that asks
 * again on each update until it can swap the level in. Both routes end in createReadyLevelScene,
 * with throughScreens carried across the wait.
 */
#include "web/WebScreens.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/play/GameScene.h"

namespace {

// Stands where the level will be; replaces itself with the level once its files are in.
class LevelWait : public eng::Scene {
public:
    static LevelWait* create(WebScreens* screens, WebScreens::LevelFilesReady ready, int levelId, bool throughScreens) {
        auto* s = eng::createAutoreleased<LevelWait>();
        if (!s) return nullptr;
        // Not owned: the WebScreens must outlive this scene, which calls back into it.
        s->screens_ = screens;
        s->ready_ = std::move(ready);
        s->levelId_ = levelId;
        s->throughScreens_ = throughScreens;
        s->setName(kLevelWaitName);
        s->scheduleUpdate();
        return s;
    }
    void update(float) override {
        if (done_ || !ready_(levelId_)) return;
        // Set before opening, so a level that fails to open is logged once and not retried; the
        // wait scene then stays up.
        done_ = true;
        unscheduleUpdate();
        eng::Scene* level = screens_->createReadyLevelScene(levelId_, throughScreens_);
        if (level) eng::Director::getInstance()->replaceScene(level);
        else eng::log("web: level %d could not be opened", levelId_);
    }

protected:
    LevelWait() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    WebScreens* screens_ = nullptr;
    WebScreens::LevelFilesReady ready_;
    int levelId_ = 0;
    bool throughScreens_ = true;
    bool done_ = false;
};

}  // namespace

eng::Scene* WebScreens::createReadyLevelScene(int levelId, bool throughScreens) {
    // The qualified call skips this class's override, which would go back through open() and ask
    // ready_ again.
    return throughScreens ? GameScreens::createLevelScene(levelId) : GameScene::createScene(levelId);
}

eng::Scene* WebScreens::open(int levelId, bool throughScreens) {
    // An empty ready_ counts as files present, so LevelWait gets a callable one.
    if (!ready_ || ready_(levelId)) return createReadyLevelScene(levelId, throughScreens);
    return LevelWait::create(this, ready_, levelId, throughScreens);
}

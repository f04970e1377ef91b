// The host's native entries and the screen changes they drive, on the main thread.
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/Actions.h"
#include "game/host/HostBridge.h"
#include "game/host/LoginScene.h"
#include "game/host/GameAnalytics.h"
#include "game/host/ScreenNavigation.h"

namespace {

// Runs step on node after delay seconds.
void later(eng::Node* node, float delay, std::function<void()> step) {
    // The wait is an action of the node itself, so it stands still whenever that node's actions
    // do. Callers therefore choose the node as carefully as the delay.
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create(std::move(step))));
}

// The screen the factory makes, or nullptr with a log line when there is no factory or it fails.
template <class Make>
auto makeScreen(const char* entry, const char* what, Make make) -> decltype(make(*LoginScene::getScreenFactory())) {
    // The factory is looked up on each call, so a delayed step uses whichever one is set when its
    // wait ends, not when it was scheduled.
    ScreenFactory* screens = LoginScene::getScreenFactory();
    if (!screens) {
        eng::log("%s: no screens to open the %s with yet", entry, what);
        return nullptr;
    }
    // A factory that cannot make the screen says why.
    return make(*screens);
}

// Finds a named child of the scene and casts it to the interface the caller needs. A null scene or
// an absent child gives nullptr silently, since the screen may simply not be open. A child of the
// wrong type also gives nullptr, but leaves a log line.
template <class View>
View* childAs(eng::Scene* scene, const char* name, const char* entry) {
    eng::Node* child = scene ? scene->getChildByName(name) : nullptr;
    if (!child) return nullptr;
    auto* view = dynamic_cast<View*>(child);
    if (!view) eng::log("%s: \"%s\" cannot take this notice", entry, name);
    return view;
}

}  // namespace

// Leaves the current screen by way of the host's advert. The target says where to go afterwards: 1
// is the home screen, 2 the level select and 3 the level numbered id. Nothing is opened here; that
// happens when AdvShowCompelete is called with a target and id.
void LoginScene::showCountfullAdv(int target, int id) {
    // A level follows the advert: its pictures decode meanwhile.
    if (target == 3)
        if (ScreenFactory* screens = getScreenFactory()) screens->prepareLevel(id);
    if (eng::Scene* running = eng::Director::getInstance()->getRunningScene()) {
        // The fade changes only the scene's own opacity, so cascading must be on throughout the
        // tree for the children to fade with it.
        running->enableCascadeOpacityInTree();
        running->runAction(eng::FadeOut::create(0.1f));
    }
    if (!host_) {
        eng::log("LoginScene::showCountfullAdv: no host to call");
        return;
    }
    host_->showCountfullAdv(target, id);
}

// Opens the screen that target names once the advert step is over; an unknown target does nothing.
// The shown flag matters only for target 3 when no level is in play, where it chooses between a
// delayed push and an immediate faded one.
void LoginScene::AdvShowCompelete(int target, int id, bool shown) {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* running = director->getRunningScene();
    const char* entry = "LoginScene::AdvShowCompelete";
    switch (target) {
        case 1:
            if (!running) return;
            // The step runs after this function has returned, so it captures by value. The entry
            // pointer stays valid because it points at a string literal.
            later(running, 0.1f, [director, entry] {
                if (auto* scene = makeScreen(entry, "home screen", [](ScreenFactory& f) { return f.createHomeScene(); }))
                    director->replaceScene(scene);
            });
            return;
        case 2:
            if (!running) return;
            later(running, 0.01f, [director, entry] {
                // Going back to a level select already in the stack comes first, and a new one is
                // pushed only when that is declined. Without a factory the code falls through to
                // makeScreen, which logs the reason.
                if (ScreenFactory* screens = getScreenFactory(); screens && screens->returnToLevelSelect()) return;
                if (auto* scene = makeScreen(entry, "level select",
                                             [](ScreenFactory& f) { return f.createLevelSelectScene(); }))
                    director->pushScene(scene);
            });
            return;
        case 3: {
            // Holds id by value because the delayed steps below copy this lambda and call it
            // later. The level is thus built at the end of the wait, not at the start.
            auto level = [entry, id] {
                return makeScreen(entry, "level", [id](ScreenFactory& f) { return f.createLevelScene(id); });
            };
            // A level already in play is replaced, so replays do not pile up in the scene stack.
            // From any other screen the level is pushed, leaving that screen underneath.
            eng::Node* playing = running ? running->getChildByName("GameScene") : nullptr;
            if (playing) {
                // On the scene, not the level layer: a replay from the pause overlay arrives while
                // the level layer's actions stand frozen.
                later(running, 0.1f, [director, level] {
                    if (auto* scene = level()) director->replaceScene(scene);
                });
            } else if (shown) {
                if (!running) return;
                later(running, 0.1f, [director, level] {
                    if (auto* scene = level()) director->pushScene(scene);
                });
            } else if (auto* scene = level()) {
                // This path has no wait, so it needs no running scene to carry an action.
                director->pushScene(eng::TransitionFade::create(0.4f, scene));
            }
            return;
        }
        default:
            return;
    }
}

void LoginScene::RewardedVideoAdvLoaded() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    const char* entry = "LoginScene::RewardedVideoAdvLoaded";
    // The first name present takes the notice and ends the search, even if its cast fails. With no
    // running scene both names are skipped.
    for (const char* name : {"LoginScene", "GameOverLayer"}) {
        if (!running || !running->getChildByName(name)) continue;
        if (auto* view = childAs<VideoStatusView>(running, name, entry))
            later(running->getChildByName(name), 0.1f, [view] { view->updataVideoStatu(); });
        return;
    }
}

void LoginScene::RewardedVideoComplete() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    const char* entry = "LoginScene::RewardedVideoComplete";
    if (!running) {
        eng::log("%s: no running scene to reward", entry);
        return;
    }
    // The order decides who gets the reward: the continue offer first, then the slot machine, and
    // the gift boxes when neither is present. The analytics event is sent before the cast, so it
    // does not depend on the child having the right interface.
    if (running->getChildByName("Resurrection")) {
        analytics::GameAnalytics::event("videofinish", nullptr);
        if (auto* offer = childAs<VideoContinueOffer>(running, "Resurrection", entry)) offer->resurrection();
        return;
    }
    if (running->getChildByName("SlotDialog")) {
        analytics::GameAnalytics::event("lottery", nullptr);
        if (auto* slot = childAs<VideoSlotReward>(running, "SlotDialog", entry)) slot->videofinish();
        return;
    }
    // The reference keeps the scene alive through the wait, and the gift boxes go to the scene
    // that was running when the video ended, even if another has taken over since.
    eng::RefPtr<eng::Scene> scene(running);
    later(running, 0.01f, [scene, entry] {
        if (auto* gift = makeScreen(entry, "gift boxes", [](ScreenFactory& f) { return f.createGiftDialog(); }))
            scene->addChild(gift);
    });
}

// Updates the host before taking its entries, so an entry posted during update is delivered in the
// same pass. The calls are then handled one by one in the order take gives them.
void LoginScene::deliverHostEntries(float dt) {
    if (!host_) return;
    host_->update(dt);
    for (const HostEntryCall& call : host_->entries().take()) {
        switch (call.entry) {
            case HostEntry::AdvShowCompelete: AdvShowCompelete(call.target, call.id, call.shown); break;
            case HostEntry::RewardedVideoAdvLoaded: RewardedVideoAdvLoaded(); break;
            case HostEntry::RewardedVideoComplete: RewardedVideoComplete(); break;
            case HostEntry::continueGame: GameBridge::continueGame(); break;
            case HostEntry::nextGame: GameBridge::nextGame(); break;
            case HostEntry::reStartGame: GameBridge::reStartGame(); break;
            case HostEntry::backHomePage: GameBridge::backHomePage(); break;
            case HostEntry::dialogdismiss: GameBridge::dialogdismiss(); break;
        }
    }
}

void GameBridge::continueGame() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    // No check for a running scene is needed, as childAs accepts null.
    if (auto* level = childAs<ResumableLevel>(running, "GameScene", "GameBridge::continueGame")) level->_resume();
}

// The host's own dialogs over a level ask nothing more of the game for these.
void GameBridge::nextGame() {}
void GameBridge::reStartGame() {}
void GameBridge::backHomePage() {}
void GameBridge::dialogdismiss() {}

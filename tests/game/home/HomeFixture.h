#pragma once
// The home screen bench: the shipped tree, a profile on a store of its own with a clock the test
// moves, a scripted host and the game's screens. home() builds the home screen the way the
// navigation does and runs it.
#include <ctime>
#include <memory>

#include "game/end/EndFixture.h"
#include "engine/platform/KeyValueStore.h"
#include "game/host/LoginScene.h"

namespace hometest {

class HomeTest : public endtest::EndTest {
protected:
    void SetUp() override {
        EndTest::SetUp();
        PlayerInfo::Services services;
        services.store = store.get();
        services.levels = swCsvMgr::getInstance()->GetCsvLevel();
        services.clock = [this] { return now; };
        PlayerInfo::setInstance(new PlayerInfo(services));
    }

    // Keys written before the home screen reads them.
    void setKey(const char* key, int value) { store->setIntegerForKey(key, value); }
    int key(const char* key) { return store->getIntegerForKey(key, -1); }

    // A new home screen as the running scene, its entry done; the sign-in is taken first unless
    // the test wants it.
    LoginScene* home(bool keepSignIn = false) {
        if (!keepSignIn) {
            player()->init();
            player()->setSignReward(true);
        }
        eng::Scene* scene = LoginScene::createScene();
        if (!scene) return nullptr;
        director->runWithScene(scene);
        stepper.step(1);
        return dynamic_cast<LoginScene*>(scene->getChildByName("LoginScene"));
    }
    eng::ui::Widget* widget(eng::Node* root, const char* name) {
        return eng::ui::Helper::seekWidgetByName(root, name);
    }

    std::time_t now = 1773489600;  // a Saturday noon, UTC
};

}  // namespace hometest

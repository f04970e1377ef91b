#pragma once
// The level bench with the shipped popups: the runtime tree's layouts and sheet behind the test's
// own level files, a profile on a store of its own, the shipped player levels, and a scripted host
// whose answers the test delivers.
#include <memory>

#include "engine/platform/KeyValueStore.h"
#include "engine/render/SheetArchive.h"
#include "engine/render/TextureCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "game/app/GameScreens.h"
#include "game/host/LoginScene.h"
#include "game/host/ScriptedHost.h"
#include "game/play/PlayFixture.h"
#include "game/profile/PlayerInfo.h"
#include "game/support/ShippedTree.h"

namespace endtest {

class EndTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        director->getFileUtils()->addSearchPath(ORBELA_ASSET_ROOT);
        director->getTextureCache()->setArchiveKey(eng::SheetKey{{ORBELA_SHEET_KEY}});
        ASSERT_TRUE(director->getSpriteFrameCache()->addSpriteFramesWithFile("Ui/game.plist"));
        shipped::loadTables(director);
        if (HasFatalFailure()) return;
        swCsvLevel* table = swCsvMgr::getInstance()->GetCsvLevel();
        ASSERT_GT(table->GetNeedExp(1), 0) << "the shipped player levels";
        store = std::make_unique<eng::KeyValueStore>((std::filesystem::path(dir.path()) / "profile.db").string());
        PlayerInfo::Services services;
        services.store = store.get();
        services.levels = table;
        services.clock = [] { return std::time_t(1773489600); };
        PlayerInfo::setInstance(new PlayerInfo(services));
        LoginScene::setHost(&host);
        LoginScene::setScreenFactory(&screens);
    }
    void TearDown() override {
        LoginScene::setHost(nullptr);
        LoginScene::setScreenFactory(nullptr);
        director->reset();
        PlayerInfo::setInstance(nullptr);
        store.reset();
        PlayTest::TearDown();
    }

    static PlayerInfo* player() { return PlayerInfo::getInstance(); }
    eng::Scene* running() const { return director->getRunningScene(); }
    eng::Node* child(const char* name) const { return running() ? running()->getChildByName(name) : nullptr; }

    // Taps the named widget under root at its centre and steps past the release.
    void tapWidget(eng::Node* root, const char* name) {
        eng::ui::Widget* w = eng::ui::Helper::seekWidgetByName(root, name);
        ASSERT_NE(w, nullptr) << name;
        stepper.tap(w->convertToWorldSpaceAR(eng::Vec2()));
        stepper.step(3);
    }
    // Delivers what the host posted, then lets deferred steps run.
    void deliver(int frames = 10) {
        LoginScene::deliverHostEntries(1.0f / 60);
        stepper.step(frames);
    }
    int hostCalls(const std::string& name) const {
        int n = 0;
        for (const auto& c : host.calls) n += c.name == name;
        return n;
    }

    test::TempDir dir;
    std::unique_ptr<eng::KeyValueStore> store;
    ScriptedHost host;
    GameScreens screens;
};

}  // namespace endtest

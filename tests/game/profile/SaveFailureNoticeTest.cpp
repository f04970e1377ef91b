// A profile that cannot be saved (a full disk, a read-only file) keeps the player's progress, lets the
// game run on, and the player is told once, on whatever screen runs, in the language table's words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/Text.h"
#include "game/data/swCsvMgr.h"
#include "game/popup/SaveNotice.h"
#include "game/profile/PlayerInfo.h"
#include "game/support/ShippedTree.h"
#include "support/FileFaults.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using test::readAll;

// Puts a healthy profile on disk, then lets a test make the file unwritable and start the game on
// it. The fault has to be in place before start(), which opens the store through the shared
// director. SetUp and TearDown put the director back to a known state because it outlives the
// fixture.
class SaveFailureNotice : public ::testing::Test {
protected:
    void SetUp() override {
        director = eng::Director::getInstance();
        director->reset();
        // The words come from the shipped language table.
        savedRoot = director->getFileUtils()->getAssetRoot();
        director->getFileUtils()->setAssetRoot(ORBELA_ASSET_ROOT);
        shipped::loadTables(director);
        // A fatal assertion inside loadTables returns from that helper alone, so SetUp has to stop
        // here itself. TearDown still runs, and savedRoot is already filled in for it.
        if (HasFatalFailure()) return;
        path = dir / "profile.db";
        // Yesterday's game: gold, a score and experience in a healthy, closed profile.
        eng::KeyValueStore before(path);
        // These values are what the tests later read back, so a failed write must end the test
        // here. The local store closes when SetUp returns, before a test takes its copy of the
        // file's bytes.
        ASSERT_TRUE(before.setIntegerForKey("save_gold", 4321));
        ASSERT_TRUE(before.setIntegerForKey("save_cur_exp", 77));
        ASSERT_TRUE(before.setStringForKey("map", "(1001,3)(1002,2)"));
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this, so it must be removed before the fixture goes away; lines logged
        // by the cleanup below are not collected.
        eng::setLogSink(nullptr);
        director->reset();
        director->closeKeyValueStore();
        director->setKeyValueStorePath("");
        director->getFileUtils()->setAssetRoot(savedRoot);
    }

    // The game starting on the profile: the director's store, a running scene, the watch.
    PlayerInfo* start() {
        // The path has to be set before getKeyValueStore is asked for the store. The profile
        // borrows that store from the director and gets no level or achievement table and no
        // clock.
        director->setKeyValueStorePath(path);
        player = std::make_unique<PlayerInfo>(PlayerInfo::Services{director->getKeyValueStore(), nullptr, nullptr, {}});
        director->runWithScene(eng::Scene::create());
        savenotice::watch();
        return player.get();
    }

    int noticesOn(eng::Scene* scene) {
        int n = 0;
        // Adds 1 for a direct child with the notice's name and 0 otherwise; nodes deeper in the
        // tree are not counted.
        for (eng::Node* child : scene->getChildren()) n += child->getName() == savenotice::kName;
        return n;
    }

    // Expects start() to have run on a store that cannot save. It also adds 5 gold twice, which
    // callers must include in their totals. A failed ASSERT here leaves this helper but not the
    // calling test.
    void expectToldOnce() {
        eng::Scene* first = director->getRunningScene();
        stepper.step(30);
        ASSERT_EQ(noticesOn(first), 1) << "told on the screen that runs";
        auto* text = dynamic_cast<eng::ui::Text*>(first->getChildByName(savenotice::kName));
        ASSERT_NE(text, nullptr);
        const std::string words = swCsvMgr::getInstance()->GetCsvLanguage()->getByID(savenotice::kSaveFailed);
        EXPECT_FALSE(words.empty()) << "the language table has the text";
        EXPECT_EQ(text->getString(), words);
        // The game runs on: more failing writes, another screen, and no second notice.
        player->addMoney(5);
        player->addExp(3);
        director->replaceScene(eng::Scene::create());
        // The scene change is given steps to take effect; the ASSERT_NE below proves it did, since
        // otherwise the old scene's notice would be counted.
        stepper.step(2);
        eng::Scene* second = director->getRunningScene();
        ASSERT_NE(second, first);
        // This failing write happens while the second scene runs, so a repeated notice would have
        // its chance to appear there.
        player->addMoney(5);
        stepper.step(600);
        EXPECT_EQ(noticesOn(second), 0) << "told once a run";
        int storeLines = 0;
        for (const auto& line : log) storeLines += line.find("KeyValueStore") != std::string::npos;
        EXPECT_EQ(storeLines, 1) << "one log line";
    }

    eng::Director* director = nullptr;
    eng::Stepper stepper;
    test::TempDir dir;
    std::string path;
    std::string savedRoot;
    std::vector<std::string> log;
    std::unique_ptr<PlayerInfo> player;
};

TEST_F(SaveFailureNotice, FullDiskKeepsTheProfileAndTellsThePlayer) {
    const std::string bytes = readAll(path);
    // The limit is set after the bytes are read and before start(), so opening the store meets the
    // full disk too.
    test::FileSizeLimit full(0);
    PlayerInfo* info = start();
    EXPECT_EQ(info->getMoney(), 4321) << "the gold is still the player's";
    EXPECT_EQ(info->getExp(), 77);
    info->addMoney(100);
    EXPECT_EQ(info->getMoney(), 4421) << "the game runs on in memory";
    expectToldOnce();
    EXPECT_EQ(readAll(path), bytes) << "the profile is kept as it was";
    // A failed write must not be mistaken for a corrupt file, which would leave a file with
    // "damaged" in its name beside the profile.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    // Room has to return before the close, because the close writes the waiting changes: 4321 +
    // 100 + 5 + 5 = 4431 gold.
    full.lift();
    director->closeKeyValueStore();
    eng::KeyValueStore after(path);
    EXPECT_EQ(after.getMovedAsidePath(), "");
    EXPECT_EQ(after.getIntegerForKey("save_gold"), 4321 + 100 + 5 + 5)
        << "the changes waited in memory and were written at the close, once the disk had room";
}

TEST_F(SaveFailureNotice, ReadOnlyProfileTellsThePlayerOnce) {
    const std::string bytes = readAll(path);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
        // Root may write a file whatever its mode bits say, so the mode alone would not make
        // saving fail there.
        test::HonourPermissions asUser;
        PlayerInfo* info = start();
        EXPECT_EQ(info->getMoney(), 4321);
        info->addMoney(1);
        expectToldOnce();
        director->reset();
        // Closing inside the block lets a last write at the close meet the read-only file as well;
        // the mode is restored afterwards.
        director->closeKeyValueStore();
    }
    fs::permissions(path, fs::perms::owner_all);
    EXPECT_EQ(readAll(path), bytes) << "the read-only profile is not touched";
}

TEST_F(SaveFailureNotice, AHealthyProfileSaysNothing) {
    PlayerInfo* info = start();
    info->addMoney(10);
    // This is four times the 30 steps in which the failing cases show their notice, so an unwanted
    // one would have appeared by now.
    stepper.step(120);
    EXPECT_EQ(noticesOn(director->getRunningScene()), 0);
    EXPECT_TRUE(log.empty());
}

}  // namespace

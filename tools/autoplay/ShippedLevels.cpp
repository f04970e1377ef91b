#include "tools/autoplay/ShippedLevels.h"

#include <filesystem>

#include "desktop/LevelLauncher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/MediaCaches.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/chain/RandomEngine.h"
#include "game/data/swCsvMgr.h"
#include "game/play/GameScene.h"
#include "game/profile/PlayerInfo.h"

namespace {
// Frame and design size are equal, so the scale is 1 and a design unit is one pixel.
void setView(eng::Director* d) {
    d->setFrameSize(1280, 720);
    d->setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::FIXED_WIDTH);
    d->setAnimationInterval(1.0 / 60);
}
}  // namespace

bool prepareShippedLevels(const std::string& assetRoot, std::string& error) {
    const std::filesystem::path root(assetRoot);
    for (const char* need : {"csv/section.csv", "Ui/game.plist", "Ui/GameScene_1.csb"})
        if (!std::filesystem::exists(root / need)) {
            error = "no " + std::string(need) + " under " + assetRoot;
            return false;
        }
    eng::Director* d = eng::Director::getInstance();
    d->reset();
    d->getFileUtils()->setAssetRoot(assetRoot);
    d->getTextureCache()->setArchiveKey(eng::SheetKey{{ORBELA_SHEET_KEY}});
    setView(d);
    // The tables load once per process; make sure the level table is the tree's own.
    swCsvMgr* tables = swCsvMgr::getInstance();
    if (!tables->GetCsvSection()->GetByID(1001)) {
        std::vector<uint8_t> bytes = d->getFileUtils()->getDataFromFile("csv/section.csv");
        tables->LoadCsvData("section", bytes.data(), bytes.size());
    }
    // The player models measure the levels as they are: no help after fails unless asked for.
    PlayerInfo::getInstance()->setRetryHelp(false, false);
    if (shippedLevelIds().empty()) {
        error = "the level table under " + assetRoot + " is empty";
        return false;
    }
    return true;
}

GameScene* openShippedLevel(int levelId, std::uint32_t seed) {
    eng::Director* d = eng::Director::getInstance();
    // The sheet, recoloured balls and layouts of the last level stay, as they do in the game.
    d->resetKeepingMedia();
    d->getTextureCache()->setArchiveKey(eng::SheetKey{{ORBELA_SHEET_KEY}});
    setView(d);
    // Reseeding comes before the level is built, so draws made while building it already follow
    // the seed.
    orbela::testing::reseedRandomEngine(seed);
    eng::Scene* scene = openLevelScene(levelId);
    if (!scene) return nullptr;
    d->runWithScene(scene);
    // Null also when the scene runs but holds no GameScene child of that name.
    return dynamic_cast<GameScene*>(scene->getChildByName("GameScene"));
}

std::vector<int> shippedLevelIds() {
    std::vector<int> ids;
    for (const auto& [id, record] : swCsvMgr::getInstance()->GetCsvSection()->GetAll()) ids.push_back(id);
    return ids;
}

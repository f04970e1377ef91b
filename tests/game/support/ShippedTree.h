#pragma once
// Points the director at the built runtime tree and loads what a shipped level needs: the keyed sheet,
// every animation file and the level table (read once per process; an earlier test may have loaded
// it from elsewhere). Fixtures skip when the tree is not built.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/AnimationDataManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SheetArchive.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/data/swCsvMgr.h"

namespace shipped {

inline bool isBuilt() {
    const std::filesystem::path root(ORBELA_ASSET_ROOT);
    return std::filesystem::exists(root / "csv/section.csv") && std::filesystem::exists(root / "Ui/game.plist");
}

// Returns the asset root it replaced, for the fixture's TearDown; records a failure when the sheet
// does not load.
inline std::string load(eng::Director* director) {
    const std::filesystem::path root(ORBELA_ASSET_ROOT);
    std::string savedRoot = director->getFileUtils()->getAssetRoot();
    director->getFileUtils()->setAssetRoot(ORBELA_ASSET_ROOT);
    director->getTextureCache()->setArchiveKey(eng::SheetKey{{ORBELA_SHEET_KEY}});
    EXPECT_TRUE(director->getSpriteFrameCache()->addSpriteFramesWithFile("Ui/game.plist"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "FrameAnimation")) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".csb" || ext == ".ExportJson")
            director->getAnimationDataManager()->addAnimationFile(std::filesystem::relative(entry.path(), root).string());
    }
    swCsvMgr* tables = swCsvMgr::getInstance();
    if (!tables->GetCsvSection()->GetByID(1001)) {
        std::vector<uint8_t> bytes = director->getFileUtils()->getDataFromFile("csv/section.csv");
        tables->LoadCsvData("section", bytes.data(), bytes.size());
    }
    return savedRoot;
}

}  // namespace shipped

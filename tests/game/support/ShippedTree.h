#pragma once
// Points the director at the built runtime tree and loads what a shipped level needs: the keyed sheet,
// every animation file and the four tables (read once per process; an earlier test may have loaded
// them from elsewhere, or only some rows). Fixtures skip when the tree is not built.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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

// Reads csv/<name>.csv through the director's files into the process's table unless every row of
// it is there already; has says whether the table holds an id.
template <class Has>
void loadTable(eng::Director* director, const std::string& name, Has has) {
    std::vector<uint8_t> bytes = director->getFileUtils()->getDataFromFile("csv/" + name + ".csv");
    ASSERT_FALSE(bytes.empty()) << "csv/" << name << ".csv";
    const std::string text(bytes.begin(), bytes.end());
    bool whole = true;
    std::size_t at = text.find('\n');
    at = at == std::string::npos ? at : text.find('\n', at + 1);  // past the two header lines
    while (whole && at != std::string::npos && at + 1 < text.size()) {
        whole = has(std::atoi(text.c_str() + at + 1));
        at = text.find('\n', at + 1);
    }
    if (!whole) swCsvMgr::getInstance()->LoadCsvData(name, bytes.data(), bytes.size());
}

inline void loadTables(eng::Director* director) {
    swCsvMgr* tables = swCsvMgr::getInstance();
    loadTable(director, "section", [tables](int id) { return tables->GetCsvSection()->GetByID(id) != nullptr; });
    loadTable(director, "level", [tables](int id) { return tables->GetCsvLevel()->GetByID(id) != nullptr; });
    loadTable(director, "language", [tables](int id) { return tables->GetCsvLanguage()->GetByID(id) != nullptr; });
    loadTable(director, "achievement",
              [tables](int id) { return tables->GetCsvAchievement()->GetByID(id) != nullptr; });
}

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
    loadTables(director);
    return savedRoot;
}

}  // namespace shipped

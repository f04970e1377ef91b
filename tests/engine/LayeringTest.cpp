/*
 * Walks the engine folder, reads its headers and sources as plain text and collects the include
 * lines that break the layering, so the whole tree is checked before the test fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The engine knows nothing of the game; only the backend may talk to SDL.
TEST(Layering, EngineIncludesNothingFromTheGameAndOnlyTheBackendIncludesSdl) {
    namespace fs = std::filesystem;
    fs::path engine = fs::path(ORBELA_SOURCE_DIR) / "engine";
    ASSERT_TRUE(fs::is_directory(engine));
    std::vector<std::string> offences;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(engine)) {
        if (!entry.is_regular_file()) continue;
        auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        bool backend = entry.path().string().find("/engine/backend/") != std::string::npos;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            // Only lines that begin with the directive count, so a mention inside a comment is
            // ignored.
            if (line.rfind("#include", 0) != 0) continue;
            if (line.find("\"game/") != std::string::npos ||
                (!backend && (line.find("<SDL") != std::string::npos || line.find("\"SDL") != std::string::npos)))
                offences.push_back(entry.path().string() + ": " + line);
        }
    }
    // Guards against an empty walk, which would find no offences and pass.
    EXPECT_GT(files, 10);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(offences.empty()) << offences.front();
}

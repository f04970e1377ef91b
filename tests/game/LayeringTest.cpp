#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// The game's folders, from the bottom up. A file may include its own folder and any folder below
// it, never one above: the screens that call upwards declare a small interface instead.
namespace {
const std::vector<std::string> kOrder = {"host", "data", "profile", "sound", "chain", "popup",
                                         "screens", "play", "home", "app"};

int rankOf(const std::string& folder) {
    for (size_t i = 0; i < kOrder.size(); ++i)
        if (kOrder[i] == folder) return static_cast<int>(i);
    return -1;
}

// "game/<folder>/..." in an include line, or "" when the line includes no game file.
std::string includedFolder(const std::string& line) {
    auto at = line.find("\"game/");
    if (at == std::string::npos) return "";
    auto start = at + 6;
    auto slash = line.find('/', start);
    return slash == std::string::npos ? "" : line.substr(start, slash - start);
}
}  // namespace

TEST(GameLayering, EveryFolderIsKnownAndIncludesOnlyItsOwnOrLowerFolders) {
    namespace fs = std::filesystem;
    fs::path game = fs::path(ORBELA_SOURCE_DIR) / "game";
    ASSERT_TRUE(fs::is_directory(game));
    std::vector<std::string> offences;
    std::map<std::string, int> filesPerFolder;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (!entry.is_regular_file()) continue;
        auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        std::string folder = fs::relative(entry.path(), game).begin()->string();
        int own = rankOf(folder);
        if (own < 0) {
            offences.push_back(entry.path().string() + ": folder \"" + folder + "\" has no place in the order");
            continue;
        }
        ++filesPerFolder[folder];
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("#include", 0) != 0) continue;
            std::string target = includedFolder(line);
            if (target.empty()) continue;
            int rank = rankOf(target);
            if (rank < 0 || rank > own) offences.push_back(entry.path().string() + ": " + line);
        }
    }
    for (const char* folder : {"host", "data", "profile", "sound", "chain", "popup", "screens", "play", "app"})
        EXPECT_GT(filesPerFolder[folder], 0) << "game/" << folder << " holds no source";
    EXPECT_TRUE(offences.empty()) << offences.size() << " offences, the first: " << offences.front();
}

#pragma once
// Finds and reads the game's files by the names the game uses ("Ui/game.plist", "csv/level.csv").
// Names are looked up under each search path in order, then under the asset root itself.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class FileUtils {
public:
    FileUtils();

    // The folder the runtime asset tree lives in; set by the program that starts the game.
    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return assetRoot_; }

    // Relative search paths are taken under the asset root; absolute ones are used as they are.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of an existing file, or "" when no search folder holds it. An absolute name is
    // taken as it is; a relative name that climbs out through ".." is refused.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // Whole-file reads. Empty when the file is missing or unreadable; ok tells the two apart from
    // an empty file.
    std::vector<uint8_t> getDataFromFile(const std::string& name, bool* ok = nullptr) const;
    std::string getStringFromFile(const std::string& name, bool* ok = nullptr) const;

    // Folder for the player's own files, ending in "/": XDG_DATA_HOME/orbela/ or
    // ~/.local/share/orbela/ unless set. Created on first query.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // The user's data folder from the environment, ending in "/"; does not create it.
    static std::string defaultWritablePath();

private:
    std::vector<std::string> searchFolders() const;
    void clearCache() const { resolved_.clear(); }

    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::unordered_map<std::string, std::string> resolved_;
};

}  // namespace eng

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

    // The share (0..1) of the asset files on their way that have arrived; 1 when none are awaited.
    // A page downloads most of its files while its first screen shows; a desktop has them all.
    void setArrivedShare(float share) { arrivedShare_ = share < 0 ? 0 : share > 1 ? 1 : share; }
    float getArrivedShare() const { return arrivedShare_; }
    bool haveAllArrived() const { return arrivedShare_ >= 1.0f; }

    // Relative search paths are taken under the asset root; absolute ones are used as they are.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of an existing file, or "" when no search folder holds it. An absolute name is
    // taken as it is; a relative name that climbs out through ".." is refused. The answer for a
    // relative name (found or not) is kept: a spawn in play asks again and again, and the disk is
    // not asked twice. Writes and removals through this class keep the answers right; a file
    // changed behind its back is seen after forgetFileAnswers().
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    void forgetFileAnswers() const { clearCache(); }

    // Whole-file writes and removal. A relative name is taken under the asset root (never above
    // it), an absolute one as it is. A write goes to a file beside it first and then takes its
    // place, so a reader never sees half a file. False (with one log line) when it fails.
    bool writeDataToFile(const std::vector<uint8_t>& bytes, const std::string& name);
    bool writeStringToFile(const std::string& text, const std::string& name);
    bool removeFile(const std::string& name);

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
    float arrivedShare_ = 1.0f;
    std::vector<std::string> searchFolders() const;
    void clearCache() const { resolved_.clear(); }
    // Where a write or removal of name lands; "" when it would leave the asset root.
    std::string targetPath(const std::string& name) const;

    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::unordered_map<std::string, std::string> resolved_;  // name -> full path, "" for none
};

}  // namespace eng

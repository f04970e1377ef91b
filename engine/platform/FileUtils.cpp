/*
 * Maps the game's file names to paths and does whole-file reads, writes and removals. Reads go
 * through fullPathForFilename, which tries the search folders in order and remembers the answer;
 * writes and removals go through targetPath, which ignores search paths and uses the asset root.
 * Relative names are normalised as text and refused if they climb out, while absolute names skip
 * that check. Changing the root, the search paths or a file through this class clears the
 * remembered answers.
 */
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

std::string withSlash(std::string path) {
    // Empty stays empty, since a lone slash would mean the filesystem root.
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

// Lexically normal form of a relative name; false when it climbs above its starting folder.
bool normaliseRelative(const std::string& name, std::string& out) {
    // Normalising moves any ".." it cannot resolve to the front, so checking the first part is
    // enough: "a/../b" becomes "b", but "a/../../b" becomes "../b" and is refused. Only text is
    // compared; links on disk are not followed.
    fs::path normal = fs::path(name).lexically_normal();
    auto first = normal.begin();
    if (first != normal.end() && *first == "..") return false;
    out = normal.generic_string();
    return !out.empty() && out != ".";
}

bool isRegularFile(const fs::path& path) {
    // The error_code form makes a failed query answer false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

FileUtils::FileUtils() = default;

void FileUtils::setAssetRoot(const std::string& root) {
    assetRoot_ = root.empty() ? std::string() : withSlash(root);
    clearCache();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    // Needed here because addSearchPath is not called for an empty list and returns early for a
    // refused folder.
    clearCache();
    for (const auto& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string folder = path;
    if (!fs::path(path).is_absolute()) {
        std::string normal;
        if (path.empty() || path == "." || path == "./") {
            // An empty entry stands for the asset root itself, which lets the caller choose its
            // place in the order.
            folder.clear();
        } else if (!normaliseRelative(path, normal)) {
            log("FileUtils: search path \"%s\" leaves the asset root, ignored", path.c_str());
            return;
        } else {
            folder = normal;
        }
    }
    folder = withSlash(folder);
    // A folder already listed keeps its place, even when front is asked for.
    for (const auto& existing : searchPaths_) {
        if (existing == folder) return;
    }
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), folder);
    } else {
        searchPaths_.push_back(folder);
    }
    clearCache();
}

std::vector<std::string> FileUtils::searchFolders() const {
    std::vector<std::string> folders;
    bool rootListed = false;
    for (const auto& p : searchPaths_) {
        if (fs::path(p).is_absolute()) {
            folders.push_back(p);
        } else {
            if (p.empty()) rootListed = true;
            folders.push_back(assetRoot_ + p);
        }
    }
    // The root comes last unless listed: with root "/game/" and path "hd/", the order is
    // "/game/hd/", then "/game/".
    if (!rootListed) folders.push_back(assetRoot_);
    return folders;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (fs::path(name).is_absolute()) return isRegularFile(name) ? name : std::string();

    // A hit may hold an empty string, which is a remembered miss.
    if (auto hit = resolved_.find(name); hit != resolved_.end()) return hit->second;
    std::string relative;
    if (!normaliseRelative(name, relative)) {
        log("FileUtils: refused \"%s\": it leaves the asset root", name.c_str());
        return {};
    }
    std::string found;
    for (const auto& folder : searchFolders()) {
        std::string candidate = folder + relative;
        if (isRegularFile(candidate)) {
            found = std::move(candidate);
            break;
        }
    }
    // Stored under the name as asked, so "a/../b" and "b" get separate entries. Absolute and
    // refused names are not stored.
    resolved_.emplace(name, found);
    return found;
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name, bool* ok) const {
    // Set first, so that each early return below reports failure.
    if (ok) *ok = false;
    std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("FileUtils: cannot open \"%s\"", path.c_str());
        return {};
    }
    std::vector<uint8_t> bytes;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    // The size only saves reallocations; the loop reads to the end whatever it says.
    if (!ec) bytes.reserve(static_cast<size_t>(size));
    char chunk[1 << 14];
    // A short last chunk makes read fail but still leaves bytes to take: 20000 bytes arrive as
    // 16384 and then 3616.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    if (in.bad()) {
        log("FileUtils: read of \"%s\" failed", path.c_str());
        return {};
    }
    if (ok) *ok = true;
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& name, bool* ok) const {
    auto bytes = getDataFromFile(name, ok);
    return std::string(bytes.begin(), bytes.end());
}

std::string FileUtils::targetPath(const std::string& name) const {
    if (name.empty()) return {};
    if (fs::path(name).is_absolute()) return name;
    std::string relative;
    if (!normaliseRelative(name, relative)) return {};
    // A file written here may not be the one read back, as a search folder holding the same name
    // can come before the root.
    return assetRoot_ + relative;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& bytes, const std::string& name) {
    std::string path = targetPath(name);
    if (path.empty()) {
        log("FileUtils: refused to write \"%s\"", name.c_str());
        return false;
    }
    // Whatever happens below, the answers about this name may have changed.
    clearCache();
    // Being in the same folder keeps both names on one filesystem, so the rename can swap the file
    // in as a single step.
    std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (out) out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // write may only fill the buffer, so the flush is what brings out errors such as a full
        // disk. A missing parent folder also ends here, since none is created. Leaving the block
        // closes the stream before the rename.
        if (!out || !out.flush()) {
            log("FileUtils: cannot write \"%s\"", path.c_str());
            std::error_code ignored;
            fs::remove(part, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(part, path, ec);
    if (ec) {
        log("FileUtils: cannot write \"%s\": %s", path.c_str(), ec.message().c_str());
        fs::remove(part, ec);
        return false;
    }
    return true;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& name) {
    return writeDataToFile(std::vector<uint8_t>(text.begin(), text.end()), name);
}

bool FileUtils::removeFile(const std::string& name) {
    std::string path = targetPath(name);
    if (path.empty()) {
        log("FileUtils: refused to remove \"%s\"", name.c_str());
        return false;
    }
    clearCache();
    std::error_code ec;
    // A file that was not there gives false without an error code, so nothing is logged.
    if (!fs::remove(path, ec)) {
        if (ec) log("FileUtils: cannot remove \"%s\": %s", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

std::string FileUtils::defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and HOME is tried next.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return withSlash(xdg) + "orbela/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withSlash(home) + ".local/share/orbela/";
    // No home at all (a bare service account): keep the profile beside the program.
    return "./orbela-data/";
}

void FileUtils::setWritablePath(const std::string& path) { writablePath_ = withSlash(path); }

std::string FileUtils::getWritablePath() const {
    // Empty means not set, so setWritablePath("") returns to the default.
    std::string path = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    std::error_code ec;
    // An existing folder is no error, so this can run on each call. The path is returned even when
    // creation fails.
    fs::create_directories(path, ec);
    if (ec) log("FileUtils: cannot create \"%s\": %s", path.c_str(), ec.message().c_str());
    return path;
}

}  // namespace eng

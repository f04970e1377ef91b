#pragma once
// Layout files parsed once: the checked document of each file, by the path it was read from, so
// that a dialog or badge built again and again reads and parses nothing. The director owns one.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng::ui {

class LayoutCache {
public:
    LayoutCache();
    ~LayoutCache();
    LayoutCache(const LayoutCache&) = delete;
    LayoutCache& operator=(const LayoutCache&) = delete;

    // The root node of the file's layout; null (one log line) when the file cannot be read or is not
    // a layout. A file that failed is tried again next time.
    const nlohmann::json* root(const std::string& path);
    // Reads the file now, so that building it later costs no disk and no parsing.
    bool preload(const std::string& path);
    // The picture files (not sheet frames) a cached layout shows.
    std::vector<std::string> picturesOf(const std::string& path);
    // The picture file the first node of that name shows as its image; "" when there is none.
    std::string pictureOf(const std::string& path, const std::string& nodeName);
    // The font sizes of a cached layout's texts and button titles.
    std::vector<int> textSizesOf(const std::string& path);
    bool isCached(const std::string& path) const;
    std::size_t size() const { return docs_.size(); }
    void clear();

private:
    std::unordered_map<std::string, std::unique_ptr<nlohmann::json>> docs_;
};

}  // namespace eng::ui

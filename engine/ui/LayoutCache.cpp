/*
 * Parses layout files, keeps the documents that pass the checks, and answers questions about them
 * from the raw JSON. root() is the one way in: preload() and the three queries call it, so a query
 * on a file not yet held reads it from disk first. A document is stored only after its format,
 * version and root are checked; a failure stores nothing. The queries turn a null root into an
 * empty result, walk the tree depth-first and do not report nodes of an unexpected shape.
 */
#include "engine/ui/LayoutCache.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Nesting.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

namespace eng::ui {

using nlohmann::json;

// Defined here because the header only forward-declares the JSON type, and destroying the map's
// unique_ptrs needs the complete one.
LayoutCache::LayoutCache() = default;
LayoutCache::~LayoutCache() = default;

bool LayoutCache::isCached(const std::string& path) const { return docs_.count(path) != 0; }

const json* LayoutCache::root(const std::string& path) {
    // at() cannot miss, as entries go in only after the "root" check below. Each document has its
    // own heap allocation, so the pointer survives a rehash of the map, but not clear().
    if (auto it = docs_.find(path); it != docs_.end()) return &it->second->at("root");
    bool ok = false;
    std::string source = Director::getInstance()->getFileUtils()->getStringFromFile(path, &ok);
    if (!ok) {
        logOnce("ui: cannot read layout '%s'", path.c_str());
        return nullptr;
    }
    // Refused before it is read: every walk of a layout below goes down it on the stack.
    if (jsonNesting(source) > kMaxNesting) {
        logOnce("ui: cannot load layout '%s': nested deeper than %zu levels", path.c_str(), kMaxNesting);
        return nullptr;
    }
    // The false turns parse exceptions off: bad text yields a discarded value. The object test
    // must come before value(), which throws on anything but an object.
    auto doc = std::make_unique<json>(json::parse(source, nullptr, false));
    std::string why;
    if (doc->is_discarded())
        why = "not JSON";
    else if (!doc->is_object() || doc->value("format", std::string()) != "orbela-layout")
        why = "not an orbela-layout file";
    else if (auto v = doc->find("version"); v == doc->end() || !v->is_number() || v->get<double>() != 1.0)
        // Compared as a number of any kind: a huge or fractional version must not be cast to int.
        why = "version is not 1";
    else if (!doc->contains("root"))
        why = "no root";
    if (!why.empty()) {
        logOnce("ui: cannot load layout '%s': %s", path.c_str(), why.c_str());
        return nullptr;
    }
    return &docs_.emplace(path, std::move(doc)).first->second->at("root");
}

bool LayoutCache::preload(const std::string& path) { return root(path) != nullptr; }

std::string LayoutCache::pictureOf(const std::string& path, const std::string& nodeName) {
    const json* r = root(path);
    if (!r) return {};
    // The lambda gets itself as an argument so that it can recurse. An empty string means both no
    // match and a match without an image file, so the search then goes on with later siblings; a
    // matching node's own children are not searched.
    auto find = [&nodeName](const json& node, auto& self) -> std::string {
        if (!node.is_object()) return {};
        if (auto n = node.find("name"); n != node.end() && n->is_string() && n->get<std::string>() == nodeName) {
            auto image = node.find("image");
            if (image == node.end() || !image->is_object()) return {};
            auto file = image->find("file");
            return file != image->end() && file->is_string() ? file->get<std::string>() : std::string();
        }
        if (auto children = node.find("children"); children != node.end() && children->is_array())
            for (const json& child : *children)
                if (std::string found = self(child, self); !found.empty()) return found;
        return {};
    };
    return find(*r, find);
}

std::vector<std::string> LayoutCache::picturesOf(const std::string& path) {
    std::vector<std::string> out;
    const json* r = root(path);
    if (!r) return out;
    // Every {"file": name} object under a node's picture keys.
    auto walk = [&out](const json& j, auto& self) -> void {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                const json& v = it.value();
                // Looks at objects under any key: "image": {"file": "a.png"} gives a.png, while an
                // object with only a "frame" gives nothing. A name used twice is listed once.
                if (v.is_object() && v.contains("file") && v.at("file").is_string()) {
                    const std::string name = v.at("file").get<std::string>();
                    if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
                }
                self(v, self);
            }
        } else if (j.is_array()) {
            for (const json& v : j) self(v, self);
        }
    };
    walk(*r, walk);
    return out;
}

std::vector<int> LayoutCache::textSizesOf(const std::string& path) {
    std::vector<int> out;
    const json* r = root(path);
    if (!r) return out;
    // As the reader sets them: a text's "fontSize", a titled button's "titleSize", 24 points unsaid.
    auto add = [&out](const json& node, const char* key) {
        const json* v = node.contains(key) ? &node.at(key) : nullptr;
        // 18.5 becomes 19, and a size that is not a number counts as 24. Results of zero or less
        // are dropped below.
        const int size = v && v->is_number() ? int(std::lround(v->get<double>())) : 24;
        if (size > 0 && std::find(out.begin(), out.end(), size) == out.end()) out.push_back(size);
    };
    auto walk = [&](const json& j, auto& self) -> void {
        if (j.is_object()) {
            const auto type = j.find("type");
            if (type != j.end() && type->is_string()) {
                if (*type == "Text") add(j, "fontSize");
                if (*type == "Button" && j.contains("title")) add(j, "titleSize");
            }
            for (const json& v : j) self(v, self);
        } else if (j.is_array()) {
            for (const json& v : j) self(v, self);
        }
    };
    walk(*r, walk);
    return out;
}

void LayoutCache::clear() { docs_.clear(); }

}  // namespace eng::ui

/*
 * Loads animation files through a replaceable reader and keeps their animations in one map by
 * name, handing out shared pointers to them. A path counts as loaded only once its text has been
 * read and parsed, so a file that failed is tried again on the next request.
 */
#include "engine/anim/AnimationDataManager.h"

#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace eng {

AnimationDataManager::AnimationDataManager(FileReader reader) : reader_(std::move(reader)) {
    if (!reader_) {
        reader_ = [](const std::string& path, std::string& text) {
            std::ifstream in(path, std::ios::binary);
            if (!in) return false;
            std::ostringstream s;
            s << in.rdbuf();
            text = s.str();
            return true;
        };
    }
}

bool AnimationDataManager::addAnimationFile(const std::string& path) {
    if (files_.count(path)) return true;
    std::string text;
    if (!reader_(path, text)) {
        logOnce("animation: cannot read '%s'", path.c_str());
        return false;
    }
    if (!addAnimationText(text, path)) return false;
    files_.insert(path);
    return true;
}

bool AnimationDataManager::addAnimationText(const std::string& text, const std::string& sourceName) {
    std::vector<AnimationData> parsed;
    std::string error;
    if (!parseAnimationFile(text, parsed, &error)) {
        logOnce("animation: cannot load '%s': %s", sourceName.c_str(), error.c_str());
        return false;
    }
    for (auto& a : parsed) {
        // Copied first, because the record it belongs to is moved away on the next line.
        std::string name = a.name;
        // A later animation of the same name replaces the entry, while holders of the earlier one
        // keep it alive.
        animations_[name] = std::make_shared<const AnimationData>(std::move(a));
    }
    return true;
}

std::shared_ptr<const AnimationData> AnimationDataManager::getAnimationData(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second;
}

// Both go together: a path left behind would make addAnimationFile report success without loading
// anything.
void AnimationDataManager::clear() {
    files_.clear();
    animations_.clear();
}

}  // namespace eng

#pragma once
// The animations the game has loaded, by animation name. Files are registered once by their
// names ("FrameAnimation/roll/roll.csb"); loading a file again is a no-op.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/AnimationData.h"

namespace eng {

class AnimationDataManager {
public:
    // Reads a file by asset name into text; false when it cannot.
    using FileReader = std::function<bool(const std::string& path, std::string& text)>;

    // Without a reader, names are read as paths on disk.
    explicit AnimationDataManager(FileReader reader = {});

    // Loads every animation in the file. A missing or broken file logs one line and adds nothing.
    bool addAnimationFile(const std::string& path);
    // The same for text already in memory; sourceName is only for the log.
    bool addAnimationText(const std::string& text, const std::string& sourceName);
    bool isFileLoaded(const std::string& path) const { return files_.count(path) > 0; }

    // nullptr when no loaded file defines it.
    std::shared_ptr<const AnimationData> getAnimationData(const std::string& name) const;
    void clear();

private:
    FileReader reader_;
    std::set<std::string> files_;
    std::map<std::string, std::shared_ptr<const AnimationData>> animations_;
};

}  // namespace eng

#pragma once
// Particle files read once: their settings and their picture, by file name. The director owns one.
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/render/Texture.h"

namespace eng {

class ParticleCache {
public:
    struct Entry {
        ParticleConfig config;
        RefPtr<Texture> texture;  // null when the file names no usable picture
    };

    // Reads "particles/x.plist" through the director's files; null (one log line) when it cannot.
    const Entry* get(const std::string& file);
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

private:
    std::map<std::string, Entry> entries_;
};

}  // namespace eng

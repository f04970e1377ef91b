#pragma once
// Frame animations as the animation files define them: parts (sprites) and movements, each a list
// of frames telling every part what to show.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// What one part shows in one frame. Unset fields keep the part's previous value.
struct PartDisplay {
    std::string frame;  // sprite frame name, or
    std::string file;   // picture file
    std::optional<float> x, y, scaleX, scaleY, rotation;
    std::optional<int> opacity;
    std::optional<bool> visible;
};

struct MovementData {
    std::string name;
    int frameDuration = 1;  // ticks of 1/60 s per frame
    bool loop = false;      // the movement's own looping
    float scale = 1.0f;     // the movement's own speed, multiplied by the player's speed scale
    // frames[i][partName]
    std::vector<std::map<std::string, PartDisplay>> frames;
};

struct PartData {
    std::string name;
    int z = 0;
};

struct FramePlan;

struct AnimationData {
    std::string name;
    std::vector<PartData> parts;
    std::vector<MovementData> movements;
    // What its frames show, looked up once and shared by every node of the animation (see
    // Armature.cpp); filled as frames are first shown.
    mutable std::shared_ptr<FramePlan> plan;

    const MovementData* findMovement(const std::string& movement) const;
};

// Reads an animation file; on failure returns false and says why.
bool parseAnimationFile(const std::string& text, std::vector<AnimationData>& out, std::string* error = nullptr);

}  // namespace eng

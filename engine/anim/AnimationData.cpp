/*
 * Turns the JSON text of an animation file into AnimationData records, and finds a movement in
 * such a record by its name. The parser builds its whole list aside and hands it over as the last
 * step, so a mistake anywhere in the file leaves the caller's list as it was. Mistakes are thrown,
 * by the checks here or by the JSON library, and end in one handler that turns them into a false
 * return with the reason. Parts are read before movements, because each frame is checked against
 * the part names.
 */
#include "engine/anim/AnimationData.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/Nesting.h"

namespace eng {

// The first match in file order wins when names repeat. The pointer leads into the movements
// vector, so it holds only while that vector is neither changed nor destroyed.
const MovementData* AnimationData::findMovement(const std::string& movement) const {
    for (const auto& m : movements) {
        if (m.name == movement) return &m;
    }
    return nullptr;
}

namespace {

using nlohmann::json;

// Beyond these a file is broken rather than slow or fast.
constexpr double kMaxFrameDuration = 3600;
constexpr double kMaxScale = 1000;

PartDisplay readDisplay(const json& j) {
    PartDisplay d;
    if (!j.is_object()) throw std::runtime_error("a part's display is not an object");
    if (j.contains("frame")) d.frame = j.at("frame").get<std::string>();
    if (j.contains("file")) d.file = j.at("file").get<std::string>();
    // A missing key leaves the field unset, which is not the same as zero; a key of the wrong type
    // throws and fails the whole file.
    auto opt = [&](const char* key, std::optional<float>& field) {
        if (j.contains(key)) field = j.at(key).get<float>();
    };
    opt("x", d.x);
    opt("y", d.y);
    opt("rotation", d.rotation);
    // Read before the single axes so that they can override it: scale 2 with scaleY 3 gives 2
    // across and 3 down.
    if (j.contains("scale")) d.scaleX = d.scaleY = j.at("scale").get<float>();
    opt("scaleX", d.scaleX);
    opt("scaleY", d.scaleY);
    // Clamped while still a double, since casting one too large for an int is undefined: 300
    // becomes 255, and 127.9 is cut to 127.
    if (j.contains("opacity")) d.opacity = int(std::clamp(j.at("opacity").get<double>(), 0.0, 255.0));
    if (j.contains("visible")) d.visible = j.at("visible").get<bool>();
    return d;
}

}  // namespace

bool parseAnimationFile(const std::string& text, std::vector<AnimationData>& out, std::string* error) {
    try {
        // Measured on the raw text, so too deep a file is refused before the parser starts on it.
        if (jsonNesting(text) > kMaxNesting) throw std::runtime_error(std::string("nested deeper than ") + std::to_string(kMaxNesting) + " levels");
        json doc = json::parse(text);
        if (doc.value("format", std::string()) != "orbela-anim") throw std::runtime_error("not an orbela-anim file");
        std::vector<AnimationData> result;
        for (const auto& a : doc.at("animations")) {
            AnimationData anim;
            anim.name = a.at("name").get<std::string>();
            for (const auto& p : a.value("parts", json::array())) {
                double z = p.value("z", 0.0);
            if (!(z >= -1e6 && z <= 1e6)) throw std::runtime_error("a part's z is out of range");
            anim.parts.push_back({p.at("name").get<std::string>(), int(z)});
            }
            for (const auto& m : a.value("movements", json::array())) {
                MovementData mv;
                mv.name = m.at("name").get<std::string>();
                double ticks = m.value("frameDuration", 1.0);
                // The lower bound keeps the playback code from dividing by zero. Fractions pass
                // but are cut afterwards, so 2.5 ticks become 2.
                if (!(ticks >= 1 && ticks <= kMaxFrameDuration))
                    throw std::runtime_error("movement " + mv.name + " has a frame duration outside 1-3600 ticks");
                mv.frameDuration = int(ticks);
                mv.loop = m.value("loop", false);
                double scale = m.value("scale", 1.0);
                if (!(scale > 0 && scale <= kMaxScale))
                    throw std::runtime_error("movement " + mv.name + " has a scale that is not above 0 and at most 1000");
                mv.scale = float(scale);
                for (const auto& f : m.at("frames")) {
                    std::map<std::string, PartDisplay> frame;
                    for (const auto& [part, display] : f.items()) {
                        bool known = false;
                        for (const auto& pd : anim.parts) known = known || pd.name == part;
                        if (!known) throw std::runtime_error("movement " + mv.name + " names an unknown part " + part);
                        frame[part] = readDisplay(display);
                    }
                    mv.frames.push_back(std::move(frame));
                }
                // Playback relies on at least one frame: it clamps to the frame count less one and
                // wraps by the count.
                if (mv.frames.empty()) throw std::runtime_error("movement " + mv.name + " has no frames");
                anim.movements.push_back(std::move(mv));
            }
            result.push_back(std::move(anim));
        }
        out = std::move(result);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace eng

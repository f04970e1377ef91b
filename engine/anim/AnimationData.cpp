#include "engine/anim/AnimationData.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace eng {

const MovementData* AnimationData::findMovement(const std::string& movement) const {
    for (const auto& m : movements) {
        if (m.name == movement) return &m;
    }
    return nullptr;
}

namespace {

using nlohmann::json;

PartDisplay readDisplay(const json& j) {
    PartDisplay d;
    if (!j.is_object()) throw std::runtime_error("a part's display is not an object");
    if (j.contains("frame")) d.frame = j.at("frame").get<std::string>();
    if (j.contains("file")) d.file = j.at("file").get<std::string>();
    auto opt = [&](const char* key, std::optional<float>& field) {
        if (j.contains(key)) field = j.at(key).get<float>();
    };
    opt("x", d.x);
    opt("y", d.y);
    opt("rotation", d.rotation);
    if (j.contains("scale")) d.scaleX = d.scaleY = j.at("scale").get<float>();
    opt("scaleX", d.scaleX);
    opt("scaleY", d.scaleY);
    if (j.contains("opacity")) d.opacity = std::clamp(j.at("opacity").get<int>(), 0, 255);
    if (j.contains("visible")) d.visible = j.at("visible").get<bool>();
    return d;
}

}  // namespace

bool parseAnimationFile(const std::string& text, std::vector<AnimationData>& out, std::string* error) {
    try {
        json doc = json::parse(text);
        if (doc.value("format", std::string()) != "orbela-anim") throw std::runtime_error("not an orbela-anim file");
        std::vector<AnimationData> result;
        for (const auto& a : doc.at("animations")) {
            AnimationData anim;
            anim.name = a.at("name").get<std::string>();
            for (const auto& p : a.value("parts", json::array())) {
                anim.parts.push_back({p.at("name").get<std::string>(), p.value("z", 0)});
            }
            for (const auto& m : a.value("movements", json::array())) {
                MovementData mv;
                mv.name = m.at("name").get<std::string>();
                mv.frameDuration = std::max(1, m.value("frameDuration", 1));
                mv.loop = m.value("loop", false);
                mv.scale = m.value("scale", 1.0f);
                if (!(mv.scale > 0)) throw std::runtime_error("movement " + mv.name + " has a scale that is not positive");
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

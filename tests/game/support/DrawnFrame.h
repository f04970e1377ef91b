#pragma once
// One frame of the running scene drawn into a headless surface: kept as name.png in saveTo when a
// folder is asked for (ORBELA_SAVE_FRAMES), its pixels returned. The director draws only this frame.
#include <string>

#include "engine/backend/HeadlessSurface.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/testing/Stepper.h"

namespace shipped {

inline eng::Image drawFrame(eng::Director* director, eng::Stepper& stepper, eng::HeadlessSurface& surface,
                            const std::string& saveTo, const std::string& name) {
    director->setRenderer(&surface.getRenderer());
    stepper.step(1);
    director->setRenderer(nullptr);
    if (!saveTo.empty()) surface.savePng(saveTo + "/" + name + ".png");
    return surface.readPixels();
}

}  // namespace shipped

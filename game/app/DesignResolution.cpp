/*
 * Scales the frame until one side has its fixed design length, which keeps the frame's
 * proportions, and passes the result to the director.
 */
#include "game/app/DesignResolution.h"

#include "game/app/LaunchConstants.h"

DesignResolution designResolutionFor(float w, float h) {
    if (double(w) / double(h) > launch::kWideAspect)
        return {w * launch::kDesignHeight / h, launch::kDesignHeight, eng::ResolutionPolicy::FIXED_HEIGHT};
    // A 1024 by 768 frame taking this path gives 1280 by 960.
    return {launch::kDesignWidth, h * launch::kDesignWidth / w, eng::ResolutionPolicy::FIXED_WIDTH};
}

void applyDesignResolution(eng::Director* director, float w, float h) {
    director->setFrameSize(w, h);
    const DesignResolution r = designResolutionFor(w, h);
    director->setDesignResolutionSize(r.width, r.height, r.policy);
}

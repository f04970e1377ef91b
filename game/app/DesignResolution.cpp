/*
 * Gives the design area the frame's own proportions, and hands the director both the rule and its
 * first result.
 */
#include "game/app/DesignResolution.h"

#include "game/app/LaunchConstants.h"

DesignResolution designResolutionFor(float w, float h) {
    // A 2400 by 1080 frame (2.22) gives 1600 by 720; exactly 1.8 falls through to the fixed width.
    if (double(w) / double(h) > launch::kWideAspect)
        return {w * launch::kDesignHeight / h, launch::kDesignHeight, eng::ResolutionPolicy::FIXED_HEIGHT};
    // A 1024 by 768 frame gives 1280 by 960.
    return {launch::kDesignWidth, h * launch::kDesignWidth / w, eng::ResolutionPolicy::FIXED_WIDTH};
}

void applyDesignResolution(eng::Director* director, float w, float h) {
    // The same rule lays the screens out again when the window changes shape.
    director->setDesignRule([](const eng::Size& frame) {
        const DesignResolution r = designResolutionFor(frame.width, frame.height);
        return eng::Director::DesignChoice{eng::Size(r.width, r.height), r.policy};
    });
    director->setFrameSize(w, h);
    const DesignResolution r = designResolutionFor(w, h);
    director->setDesignResolutionSize(r.width, r.height, r.policy);
}

/*
 * Steps the game a set number of frames at the director's fixed interval, giving each frame its
 * scripted resizes, touches and host entries before the main loop runs, then reports what was
 * drawn and whether a save failed.
 */
#include "desktop/HeadlessRun.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "desktop/TouchScript.h"
#include "engine/backend/HeadlessSurface.h"
#include "engine/scene/Director.h"
#include "game/host/LoginScene.h"

HeadlessRun runHeadlessFrames(const LauncherOptions& o, const TouchScript& touches, eng::HeadlessSurface& surface) {
    eng::Director* d = eng::Director::getInstance();
    if (o.saveEvery > 0) {
        // With an error code, a failed create does not throw and the run goes on.
        std::error_code ec;
        std::filesystem::create_directories(o.saveDir, ec);
    }
    HeadlessRun run;
    run.frames = o.frames >= 0 ? o.frames : 120;
    const float step = float(d->getAnimationInterval());
    // Only the frames that are saved are drawn: the rest run at the speed of the game's logic.
    for (long i = 1; i <= run.frames; ++i) {
        const bool save = isFrameSaved(o, i, run.frames);
        d->setRenderer(save ? &surface.getRenderer() : nullptr);
        for (const ScriptedResize& r : o.resizes)
            if (r.frame == i && surface.setShownSize(r.width, r.height)) d->resizeFrame(float(r.width), float(r.height));
        touches.deliver(i, d);
        LoginScene::deliverHostEntries(step);
        d->mainLoop(step);
        if (!save) continue;
        ++run.drawn;
        run.lastDrawCalls = surface.getRenderer().getLastFrameStats().drawCalls;
        // Testing saveEvery first avoids a modulo by zero; at 30, frame 60 becomes
        // frame_000060.png.
        if (o.saveEvery > 0 && i % o.saveEvery == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame_%06ld.png", i);
            if (!surface.savePng(o.saveDir + name)) run.savesFailed = true;
        }
    }
    // The caller owns the surface, so the director must not keep its renderer.
    d->setRenderer(nullptr);
    return run;
}

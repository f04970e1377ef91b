// The desktop launcher: a window (or a headless surface when there is no display), the asset root,
// the sheet key, and the fixed 1/60 s loop around the director.
//   orbela [--headless] [--frames N] [--save-png FILE] [--size WxH]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desktop/DemoScene.h"
#include "desktop/HostSession.h"
#include "engine/backend/HeadlessSurface.h"
#include "engine/backend/SdlWindow.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/MediaCaches.h"
#include "engine/scene/Director.h"
#include "engine/time/FrameClock.h"
#include "game/host/LoginScene.h"

namespace {

struct Options {
    bool headless = false;
    long frames = -1;  // -1: until the window closes (headless: 120)
    std::string savePng;
    int width = 0, height = 0;  // 0: the default window
    bool ok = true;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 < argc) return argv[++i];
            std::fprintf(stderr, "orbela: %s needs a value\n", a.c_str());
            o.ok = false;
            return "";
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            char* end = nullptr;
            const char* v = value();
            o.frames = std::strtol(v, &end, 10);
            if (!*v || *end || o.frames < 0) o.ok = false;
        } else if (a == "--save-png") {
            o.savePng = value();
        } else if (a == "--size") {
            if (std::sscanf(value(), "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0) o.ok = false;
        } else {
            std::fprintf(stderr, "orbela: unknown option %s\n", a.c_str());
            o.ok = false;
        }
    }
    return o;
}

// The launch rule of the view: wide screens keep 720 points of height, others 1280 of width.
void applyDesignResolution(eng::Director* d, int w, int h) {
    d->setFrameSize(float(w), float(h));
    if (double(w) / h > 1.8)
        d->setDesignResolutionSize(float(w) * 720 / h, 720, eng::ResolutionPolicy::FIXED_HEIGHT);
    else
        d->setDesignResolutionSize(1280, float(h) * 1280 / w, eng::ResolutionPolicy::FIXED_WIDTH);
}

void configure(eng::Director* d) {
    const char* env = std::getenv("ORBELA_ASSETS");
    std::string root = env && *env ? env : ORBELA_ASSET_ROOT;
    d->getFileUtils()->setAssetRoot(root);
    d->getTextureCache()->setArchiveKey(eng::SheetKey{{ORBELA_SHEET_KEY}});
    d->setAnimationInterval(1.0 / 60);
    d->setDisplayStats(false);
}

int runHeadless(const Options& o) {
    int w = o.width ? o.width : 1280, h = o.height ? o.height : 720;
    auto surface = eng::HeadlessSurface::create(w, h);
    if (!surface) return 1;
    eng::Director* d = eng::Director::getInstance();
    applyDesignResolution(d, w, h);
    d->setRenderer(&surface->getRenderer());
    d->runWithScene(demo::createDemoScene());
    long frames = o.frames >= 0 ? o.frames : 120;
    for (long i = 0; i < frames; ++i) {
        LoginScene::deliverHostEntries(float(d->getAnimationInterval()));
        d->mainLoop(float(d->getAnimationInterval()));
    }
    std::printf("ORBELA: ran %ld frames headless (%dx%d), %d draw calls in the last\n", frames, w, h,
                surface->getRenderer().getLastFrameStats().drawCalls);
    int rc = 0;
    if (!o.savePng.empty()) {
        if (surface->savePng(o.savePng))
            std::printf("ORBELA: saved the last frame to %s\n", o.savePng.c_str());
        else
            rc = 1;
    }
    d->reset();
    return rc;
}

int runWindow(const Options& o) {
    auto window = eng::SdlWindow::create("ORBELA", o.width ? o.width : 987, o.height ? o.height : 480);
    if (!window) {
        std::printf("ORBELA: no window could be opened; running headless instead\n");
        return runHeadless(o);
    }
    std::printf("ORBELA: window open, drawing with \"%s\"%s\n", window->getRendererName().c_str(),
                window->isAccelerated() ? "" : " (software)");
    eng::Director* d = eng::Director::getInstance();
    applyDesignResolution(d, window->getPixelsWide(), window->getPixelsHigh());
    d->runWithScene(demo::createDemoScene());

    eng::FrameClock clock(d->getAnimationInterval());
    const float step = float(d->getAnimationInterval());
    auto last = std::chrono::steady_clock::now();
    std::vector<eng::InputEvent> events;
    long frames = 0;
    for (bool running = true; running && (o.frames < 0 || frames < o.frames);) {
        events.clear();
        window->pollEvents(events);
        for (const auto& e : events) {
            using K = eng::InputEvent::Kind;
            eng::Vec2 p = d->convertFrameToDesign(e.pixel);
            switch (e.kind) {
                case K::Quit: running = false; break;
                case K::Resized: applyDesignResolution(d, window->getPixelsWide(), window->getPixelsHigh()); break;
                case K::TouchBegan: d->queueTouchBegan(e.id, p); break;
                case K::TouchMoved: d->queueTouchMoved(e.id, p); break;
                case K::TouchEnded: d->queueTouchEnded(e.id, p); break;
                case K::TouchCancelled: d->queueTouchCancelled(e.id, p); break;
                case K::KeyPressed: d->queueKeyPressed(e.keyCode); break;
                case K::KeyReleased: d->queueKeyReleased(e.keyCode); break;
            }
        }
        auto now = std::chrono::steady_clock::now();
        int steps = clock.advance(std::chrono::duration<double>(now - last).count());
        last = now;
        // Catch-up steps run the game only; the last one draws the latest state.
        for (int i = 0; i < steps; ++i) {
            d->setRenderer(i + 1 == steps ? &window->getRenderer() : nullptr);
            LoginScene::deliverHostEntries(step);
            d->mainLoop(step);
            ++frames;
        }
        if (steps == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    d->reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    if (!o.ok) {
        std::fprintf(stderr, "usage: orbela [--headless] [--frames N] [--save-png FILE] [--size WxH]\n");
        return 2;
    }
    configure(eng::Director::getInstance());
    HostSession host;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!o.headless && !(x11 && *x11) && !(wayland && *wayland)) {
        std::printf("ORBELA: no display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless\n");
        o.headless = true;
    }
    return o.headless ? runHeadless(o) : runWindow(o);
}

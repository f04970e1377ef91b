// The desktop launcher: a window (or a headless surface when there is no display), the asset root,
// the sheet key, and the fixed 1/60 s loop around the director.
// The options are in LauncherOptions.h; a level opened with --level can replay a touch script.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desktop/DemoScene.h"
#include "desktop/HeadlessRun.h"
#include "desktop/HostSession.h"
#include "desktop/LauncherOptions.h"
#include "desktop/LevelLauncher.h"
#include "desktop/TouchScript.h"
#include "desktop/WindowMemory.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/HeadlessSurface.h"
#include "engine/backend/InputRouter.h"
#include "engine/backend/SdlWindow.h"
#include "engine/base/Log.h"
#include "engine/base/WorkCounts.h"
#include "engine/events/EventListener.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Memory.h"
#include "engine/render/MediaCaches.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/LayoutReader.h"
#include "game/app/AppDelegate.h"
#include "game/app/DesignResolution.h"
#include "game/app/LaunchConstants.h"
#include "game/chain/RandomEngine.h"
#include "game/host/LoginScene.h"
#include "game/profile/PlayerInfo.h"

namespace {

// --frame-stats: how many steps ran, how many were drawn and presented, and the game's own time per
// step (input, host calls, logic and drawing on this thread), one line per interval, with the longest
// step's number.
// --frame-log: one line per step, with the slow work it did, to tell what a long step was doing.
class FrameReport {
public:
    FrameReport(double seconds, const std::string& logFile) : seconds_(seconds) {
        if (!logFile.empty()) {
            log_ = std::fopen(logFile.c_str(), "w");
            if (log_)
                std::fputs("# frame ms cpuMs drawn presented calls decoded uploaded uploadKB sounds particleFiles layouts scene\n", log_);
            else
                std::printf("ORBELA: cannot write the frame log %s\n", logFile.c_str());
        }
    }
    ~FrameReport() {
        if (log_) std::fclose(log_);
    }
    FrameReport(const FrameReport&) = delete;
    FrameReport& operator=(const FrameReport&) = delete;

    // Called just before a step: the main thread's own CPU time is read around it.
    void beginStep() {
        stepStart_ = std::chrono::steady_clock::now();
        if (log_) cpuAtStart_ = threadCpuMs();
    }
    // drew: whether this step drew with the renderer (not a catch-up step).
    void add(const eng::Director& d, const eng::Renderer& renderer, bool drew) {
        const eng::PresentStats& present = renderer.getPresentStats();
        if (drew && renderer.wasLastFramePresented())
            drawCalls_ = std::max(drawCalls_, renderer.getLastFrameStats().drawCalls);
        // The whole step: the touches and host calls delivered before the director's frame too (a
        // level opened from the host is built there).
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepStart_).count();
        if (log_) writeLine(d, ms, threadCpuMs() - cpuAtStart_, drew ? &renderer : nullptr);
        if (seconds_ <= 0) return;
        if (times_.empty() && !started_) {
            start_ = std::chrono::steady_clock::now();
            started_ = true;
        }
        times_.push_back(ms);
        if (ms > longest_) {
            longest_ = ms;
            longestFrame_ = d.getTotalFrames();
        }
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count() < seconds_) return;
        std::vector<double> sorted = times_;
        std::sort(sorted.begin(), sorted.end());
        std::printf("frames: %llu stepped, %llu drawn, %llu presented (%llu redrawn in part) in %.1f s; game ms median %.2f p95 %.2f max %.2f"
                    " (frame %llu); draw calls at most %d\n",
                    static_cast<unsigned long long>(d.getTotalFrames() - steps0_),
                    static_cast<unsigned long long>(d.getFramesDrawn() - drawn0_),
                    static_cast<unsigned long long>(d.getFramesPresented() - presented0_),
                    static_cast<unsigned long long>(present.redrawnInPart - inPart0_), seconds_,
                    sorted[sorted.size() / 2], sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)],
                    sorted.back(), static_cast<unsigned long long>(longestFrame_), drawCalls_);
        drawCalls_ = 0;
        std::fflush(stdout);
        times_.clear();
        longest_ = -1;
        start_ = std::chrono::steady_clock::now();
        drawn0_ = d.getFramesDrawn();
        presented0_ = d.getFramesPresented();
        inPart0_ = present.redrawnInPart;
        steps0_ = d.getTotalFrames();
    }

private:
    // The main thread's CPU time, without the time it waits for the device (a software rasteriser's
    // threads, the display).
    static double threadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
    }

    void writeLine(const eng::Director& d, double ms, double cpuMs, const eng::Renderer* drew) {
        const eng::WorkCounts now = eng::workCounts();
        const std::size_t layouts = eng::ui::LayoutReader::builtCount();
        std::string scene;
        if (eng::Scene* running = d.getRunningScene()) {
            scene = running->getName();
            for (eng::Node* child : running->getChildren()) {
                if (child->getName().empty()) continue;
                if (!scene.empty()) scene += '+';
                scene += child->getName();
            }
        }
        if (d.isInTransition()) scene = "(fade)" + scene;
        const int calls = drew ? drew->getLastFrameStats().drawCalls : 0;
        std::fprintf(log_, "%llu %.3f %.3f %d %d %d %llu %llu %llu %llu %llu %zu %s\n",
                     static_cast<unsigned long long>(d.getTotalFrames()), ms, cpuMs, drew ? 1 : 0,
                     d.wasLastFramePresented() ? 1 : 0, calls,
                     static_cast<unsigned long long>(now.picturesDecoded - last_.picturesDecoded),
                     static_cast<unsigned long long>(now.picturesUploaded - last_.picturesUploaded),
                     static_cast<unsigned long long>((now.uploadedBytes - last_.uploadedBytes) / 1024),
                     static_cast<unsigned long long>(now.soundsLoaded - last_.soundsLoaded),
                     static_cast<unsigned long long>(now.particleFilesRead - last_.particleFilesRead),
                     layouts - lastLayouts_, scene.empty() ? "-" : scene.c_str());
        last_ = now;
        lastLayouts_ = layouts;
    }

    double seconds_;
    std::FILE* log_ = nullptr;
    eng::WorkCounts last_ = eng::workCounts();
    std::size_t lastLayouts_ = eng::ui::LayoutReader::builtCount();
    std::vector<double> times_;
    std::chrono::steady_clock::time_point stepStart_ = std::chrono::steady_clock::now();
    double cpuAtStart_ = 0;
    double longest_ = -1;
    std::uint64_t longestFrame_ = 0;
    std::chrono::steady_clock::time_point start_;
    bool started_ = false;
    unsigned long long drawn0_ = 0, presented0_ = 0, steps0_ = 0, inPart0_ = 0;
    int drawCalls_ = 0;  // the most in one presented frame
};

void configure(eng::Director* d) {
    const char* env = std::getenv("ORBELA_ASSETS");
    std::string root = env && *env ? env : ORBELA_ASSET_ROOT;
    d->getFileUtils()->setAssetRoot(root);
    d->getTextureCache()->setArchiveKey(eng::SheetKey{{ORBELA_SHEET_KEY}});
    d->setAnimationInterval(1.0 / 60);
    d->setDisplayStats(false);
}

using Options = LauncherOptions;

// The first scene for a view of w x h pixels: the level asked for, the demonstration, or the
// game's own launch with its loading screen.
bool startFirstScene(const Options& o, eng::AppLifecycle& lifecycle, int w, int h) {
    eng::Director* d = eng::Director::getInstance();
    d->setFrameSize(float(w), float(h));
    if (!o.level && !o.demo) return lifecycle.launch();
    applyDesignResolution(d, float(w), float(h));
    eng::Scene* scene = o.level ? openLevelScene(o.level, true) : demo::createDemoScene();
    if (!scene) return false;
    d->runWithScene(scene);
    return true;
}

void warnOfOtherDesign(const TouchScript& touches) {
    const std::string why = touches.designWarning(eng::Director::getInstance()->getDesignResolutionSize());
    if (!why.empty()) std::printf("ORBELA: %s\n", why.c_str());
}

int runHeadless(const Options& o, const TouchScript& touches) {
    int w = o.width ? o.width : 1280, h = o.height ? o.height : 720;
    // One surface that holds every size the window takes.
    int mostW = w, mostH = h;
    for (const ScriptedResize& r : o.resizes) {
        mostW = std::max(mostW, r.width);
        mostH = std::max(mostH, r.height);
    }
    auto surface = eng::HeadlessSurface::create(mostW, mostH);
    if (surface) surface->setShownSize(w, h);
    if (!surface) return 1;
    eng::Director* d = eng::Director::getInstance();
    AppDelegate app;
    eng::AppLifecycle lifecycle(&app);
    if (!startFirstScene(o, lifecycle, w, h)) return 1;
    warnOfOtherDesign(touches);
    const HeadlessRun run = runHeadlessFrames(o, touches, *surface);
    int rc = run.savesFailed ? 1 : 0;
    std::printf("ORBELA: ran %ld frames headless (%dx%d), drew %ld", run.frames, surface->getShownWidth(),
                surface->getShownHeight(), run.drawn);
    if (run.drawn) std::printf(", %d draw calls in the last drawn", run.lastDrawCalls);
    std::printf("\n");
    if (o.saveEvery > 0) std::printf("ORBELA: saved every %ld-th frame into %s\n", o.saveEvery, o.saveDir.c_str());
    if (!o.savePng.empty()) {
        if (surface->savePng(o.savePng))
            std::printf("ORBELA: saved the last frame to %s\n", o.savePng.c_str());
        else
            rc = 1;
    }
    d->reset();
    return rc;
}

int runWindow(const Options& o, const TouchScript& touches) {
    eng::KeyValueStore* store = eng::Director::getInstance()->getKeyValueStore();
    // The place the player left the window at; the launch size the first time; --width/--height win.
    eng::WindowPlacement place = windowmemory::restore(*store, eng::SdlWindow::displayAreas(),
                                                       int(launch::kWindowWidth + 0.5f), int(launch::kWindowHeight));
    if (o.width || o.height) {
        place = eng::WindowPlacement();
        place.width = o.width ? o.width : int(launch::kWindowWidth + 0.5f);
        place.height = o.height ? o.height : int(launch::kWindowHeight);
    }
    auto window = eng::SdlWindow::create(launch::kWindowTitle, place);
    if (!window) {
        std::printf("ORBELA: no window could be opened; running headless instead\n");
        return runHeadless(o, touches);
    }
    std::printf("ORBELA: window open, drawing with \"%s\"%s\n", window->getRendererName().c_str(),
                window->isAccelerated() ? "" : " (software)");
    eng::Director* d = eng::Director::getInstance();
    // Losing the focus or being minimised is a trip to the background.
    AppDelegate app;
    eng::AppLifecycle lifecycle(&app);
    attachSound();
    if (!startFirstScene(o, lifecycle, window->getPixelsWide(), window->getPixelsHigh())) {
        detachSound();
        return 1;
    }
    warnOfOtherDesign(touches);
    // A level opened directly has no screen before it to carry its uploads: they go before its first
    // frame, as behind a loading screen, and so does the driver's making of its drawing code.
    if (o.level) {
        d->preparePictures(&window->getRenderer());
        window->warmUpRenderer();
    }

    eng::FrameClock clock(d->getAnimationInterval());
    const float step = float(d->getAnimationInterval());
    auto last = std::chrono::steady_clock::now();
    std::vector<eng::InputEvent> events;
    long frames = 0;
    FrameReport report(o.frameStats, o.frameLog);
    bool placeChanged = false;
    auto placeChangedAt = std::chrono::steady_clock::now();
    for (bool running = true; running && (o.frames < 0 || frames < o.frames);) {
        events.clear();
        window->pollEvents(events);
        for (const auto& e : events) {
            if (e.kind == eng::InputEvent::Kind::KeyReleased && e.keyCode == static_cast<int>(eng::KeyCode::F11))
                window->toggleFullscreen();  // the Resized that follows refits the design resolution
            if (e.kind == eng::InputEvent::Kind::Resized || e.kind == eng::InputEvent::Kind::Moved) {
                placeChanged = true;
                placeChangedAt = std::chrono::steady_clock::now();
            }
            if (eng::routeInput(e, *d, &lifecycle)) continue;
            if (e.kind == eng::InputEvent::Kind::Quit) running = false;
        }
        // Kept once a drag has settled, not on every step of it: each write reaches the disk.
        if (placeChanged && std::chrono::steady_clock::now() - placeChangedAt > std::chrono::milliseconds(500)) {
            windowmemory::remember(*store, window->getPlacement());
            placeChanged = false;
        }
        if (!d->isAnimationRunning()) {
            // In the background no frame runs, and none is owed on the way back; but a window covered
            // and uncovered meanwhile (a desktop without a compositor) gets its still picture back.
            if (!window->getRenderer().isOutputValid()) {
                d->setRenderer(&window->getRenderer());
                d->drawStill();
            }
            last = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        auto now = std::chrono::steady_clock::now();
        int steps = clock.advance(std::chrono::duration<double>(now - last).count());
        last = now;
        // Catch-up steps run the game only; the last one draws the latest state.
        for (int i = 0; i < steps; ++i) {
            const bool draws = i + 1 == steps;
            d->setRenderer(draws ? &window->getRenderer() : nullptr);
            report.beginStep();
            touches.deliver(frames + 1, d);
            LoginScene::deliverHostEntries(step);
            d->mainLoop(step);
            ++frames;
            report.add(*d, window->getRenderer(), draws);
        }
        // Until the next step is due: events that come meanwhile wait in the queue either way, as the
        // game reads them only on its steps, and an idle screen need not wake a thousand times a second.
        std::this_thread::sleep_until(now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<double>(clock.getUntilNextStep())));
    }
    if (placeChanged) windowmemory::remember(*store, window->getPlacement());
    detachSound();
    d->reset();
    d->setAudioEngine(nullptr);  // closes the mixer before SDL goes
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    eng::returnBigBlocksToSystem();
    Options o = parseLauncherOptions(argc, argv);
    if (o.help && o.ok) {
        std::fputs(launcherUsage(), stdout);
        return 0;
    }
    TouchScript touches;
    std::string why;
    if (o.ok && !o.touches.empty() && !touches.load(o.touches, why)) {
        o.ok = false;
        o.error = o.touches + ": " + why;
    }
    if (!o.ok) {
        std::fprintf(stderr, "orbela: %s\n%s", o.error.c_str(), launcherUsage());
        return 2;
    }
    if (o.seed >= 0) orbela::testing::reseedRandomEngine(static_cast<std::uint32_t>(o.seed));
    configure(eng::Director::getInstance());
    if (o.progression >= 0) {
        // Kept in the profile, so later starts keep the mode; the start-up reads it.
        PlayerInfo::getInstance()->setProgression(o.progression == 1);
        std::printf("ORBELA: progression %s: %s\n", o.progression ? "on" : "off",
                    o.progression ? "levels open one by one as they are won" : "every level is open");
    }
    HostSession host;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!o.headless && !(x11 && *x11) && !(wayland && *wayland)) {
        std::printf("ORBELA: no display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless\n");
        o.headless = true;
    }
    // The crash check reads every committed write from this file.
    if (const char* report = std::getenv("ORBELA_COMMIT_REPORT"))
        eng::Director::getInstance()->getKeyValueStore()->reportCommitsTo(report);
    int rc = o.headless ? runHeadless(o, touches) : runWindow(o, touches);
    eng::Director::getInstance()->closeKeyValueStore();
    return rc;
}

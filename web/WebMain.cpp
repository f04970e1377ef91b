// The game in a web page: a WebGL2 canvas, frames from the page's animation frames over the fixed
// 1/60 s frame clock, pointer, touch and keys as the engine's input, the browser's back as the back
// key, page visibility as background and foreground, the profile in IndexedDB. pre.js (the page's
// side of this program) downloads the packs and keeps the player's folder.
//
// Query: level=ID opens a level directly, seed=N fixes the random engine, manual=1 steps frames
// only through Module.orbelaStep(n) (tests compare exact frames), lang=zh_CN chooses the language.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/HostOverlays.h"
#include "engine/anim/AnimationDataManager.h"
#include "engine/backend/InputRouter.h"
#include "engine/backend/web/WebAudio.h"
#include "engine/backend/web/WebGlRenderer.h"
#include "engine/base/Log.h"
#include "engine/events/EventListener.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/DiskSync.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/MediaCaches.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Widget.h"
#include "game/app/AppDelegate.h"
#include "game/app/DesignResolution.h"
#include "game/chain/RandomEngine.h"
#include "game/host/LoginScene.h"
#include "game/play/Emitter.h"
#include "game/play/GameScene.h"
#include "game/popup/SaveNotice.h"
#include "game/profile/PlayerInfo.h"
#include "game/screens/UILoadingScene.h"
#include "game/sound/SoundManager.h"
#include "web/WebHost.h"
#include "web/WebScreens.h"

// --- the page's side ------------------------------------------------------------------------------

EM_JS(char*, orbela_query, (), {
  return allocateUTF8(location.search || '');
});

// 0..1: the share of the packs the first screen waits for (main and its font) that is in.
EM_JS(double, orbela_start_share, (), {
  return Module.orbelaStartShare ? Module.orbelaStartShare() : 1;
});

// Whether the packs a level needs are in; starts their download when not.
EM_JS(int, orbela_level_packs_ready, (int levelId), {
  return Module.orbelaLevelPacksReady ? (Module.orbelaLevelPacksReady(levelId) ? 1 : 0) : 1;
});

EM_JS(int, orbela_profile_held_elsewhere, (), {
  return Module.profileHeldElsewhere ? 1 : 0;
});

EM_JS(void, orbela_profile_written, (), {
  if (Module.orbelaSyncProfile) Module.orbelaSyncProfile();
});

EM_JS(void, orbela_no_webgl2, (), {
  if (Module.onNoWebGL2) Module.onNoWebGL2();
});

EM_JS(void, orbela_first_frame, (), {
  if (Module.onFirstFrame) Module.onFirstFrame();
});

EM_JS(void, orbela_scene_changed, (const char* name), {
  if (Module.onScene) Module.onScene(UTF8ToString(name));
});

EM_JS(void, orbela_toggle_fullscreen, (), {
  const d = document;
  if (d.fullscreenElement || d.webkitFullscreenElement) (d.exitFullscreen || d.webkitExitFullscreen).call(d);
  else { const e = d.documentElement; const r = e.requestFullscreen || e.webkitRequestFullscreen; if (r) r.call(e); }
});

namespace {

using Kind = eng::InputEvent::Kind;

struct Page {
    std::unique_ptr<eng::WebGlRenderer> renderer;
    AppDelegate app;
    eng::AppLifecycle lifecycle{&app};
    WebHost host;
    HostOverlays overlays;
    std::unique_ptr<WebScreens> screens;
    std::unique_ptr<eng::FrameClock> clock;
    std::map<std::string, std::string> query;
    bool manual = false;
    int level = 0;
    bool started = false, firstFrameSaid = false, covered = false, hidden = false;
    bool glLost = false;     // the canvas's context is gone until the page gives it back
    long contextRestores = 0;
    double last = 0;
    long frames = 0;
    long sceneFrames = 0;              // frames since the running scene began
    const eng::Scene* sceneOf = nullptr;
    int width = 0, height = 0;
    double ratio = 1;
    std::vector<long> fingers;  // index + 1 is the touch id; -1 a free slot
    bool mouseDown = false;
    std::vector<float> frameMs;  // time spent in each frame callback that ran the game
    long shots[2] = {0, 0};
    bool wasMoving[2] = {false, false};
    std::string scene;
    std::string state;  // the last orbelaState() answer, kept for the page to read
};

Page* page = nullptr;

std::map<std::string, std::string> parseQuery(const std::string& search) {
    std::map<std::string, std::string> out;
    std::size_t at = search.empty() || search[0] != '?' ? 0 : 1;
    while (at < search.size()) {
        std::size_t end = search.find('&', at);
        if (end == std::string::npos) end = search.size();
        const std::string pair = search.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        out[pair.substr(0, eq)] = eq == std::string::npos ? "1" : pair.substr(eq + 1);
        at = end + 1;
    }
    return out;
}

void route(const eng::InputEvent& e) { eng::routeInput(e, *eng::Director::getInstance(), &page->lifecycle); }

void send(Kind kind, int id, float x, float y, int key = 0) {
    eng::InputEvent e;
    e.kind = kind;
    e.id = id;
    e.pixel = {x, y};
    e.keyCode = key;
    route(e);
}

// Background while the page is hidden or the page covers the canvas (the turn-your-phone sign).
void updateBackground(bool hidden, bool covered) {
    const bool wasAway = page->hidden || page->covered;
    page->hidden = hidden;
    page->covered = covered;
    const bool away = hidden || covered;
    if (away == wasAway || !page->started) return;
    send(away ? Kind::EnterBackground : Kind::EnterForeground, 0, 0, 0);
}

// The canvas's drawing buffer follows its CSS size times the device's pixel ratio.
void fitCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    page->ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, int(std::lround(cssW * page->ratio)));
    const int h = std::max(1, int(std::lround(cssH * page->ratio)));
    if (w == page->width && h == page->height) return;
    page->width = w;
    page->height = h;
    emscripten_set_canvas_element_size("#canvas", w, h);
    if (page->renderer) {
        page->renderer->resize(w, h);
        page->renderer->invalidateOutput();  // a canvas given a new size starts blank
    }
    eng::Director* d = eng::Director::getInstance();
    if (d->getRunningScene()) send(Kind::Resized, 0, float(w), float(h));
    else d->setFrameSize(float(w), float(h));
}

// --- input ------------------------------------------------------------------------------------------

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* m, void*) {
    if (m->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const float x = float(m->targetX * page->ratio), y = float(m->targetY * page->ratio);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        page->mouseDown = true;
        send(Kind::TouchBegan, 0, x, y);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (page->mouseDown) send(Kind::TouchEnded, 0, x, y);
        page->mouseDown = false;
    } else {
        send(page->mouseDown ? Kind::TouchMoved : Kind::PointerMoved, 0, x, y);
    }
    return EM_TRUE;
}

// Fingers get the lowest free id from 1, as on the desktop.
int fingerId(long identifier, bool starting) {
    auto& f = page->fingers;
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i] == identifier) return int(i) + 1;
    if (!starting) return 0;
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i] == -1) {
            f[i] = identifier;
            return int(i) + 1;
        }
    f.push_back(identifier);
    return int(f.size());
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* t, void*) {
    for (int i = 0; i < t->numTouches; ++i) {
        const EmscriptenTouchPoint& p = t->touches[i];
        if (!p.isChanged) continue;
        const bool starting = type == EMSCRIPTEN_EVENT_TOUCHSTART;
        const int id = fingerId(p.identifier, starting);
        if (id == 0) continue;
        const Kind k = starting ? Kind::TouchBegan
                       : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Kind::TouchMoved
                       : type == EMSCRIPTEN_EVENT_TOUCHEND  ? Kind::TouchEnded
                                                            : Kind::TouchCancelled;
        send(k, id, float(p.targetX * page->ratio), float(p.targetY * page->ratio));
        if (k == Kind::TouchEnded || k == Kind::TouchCancelled) page->fingers[id - 1] = -1;
    }
    return EM_TRUE;  // no mouse copies of the touches, no scrolling or zoom
}

// The desktop's key codes from the page's key names.
int keyCodeOf(const char* key) {
    struct Name {
        const char* dom;
        eng::KeyCode code;
    };
    static const Name names[] = {
        {"Escape", eng::KeyCode::Back},     {"Backspace", eng::KeyCode::Back},  {"BrowserBack", eng::KeyCode::Back},
        {"GoBack", eng::KeyCode::Back},     {"Tab", eng::KeyCode::Tab},         {" ", eng::KeyCode::Space},
        {"Spacebar", eng::KeyCode::Space},  {"F11", eng::KeyCode::F11},         {"ArrowLeft", eng::KeyCode::Left},
        {"ArrowRight", eng::KeyCode::Right}, {"ArrowUp", eng::KeyCode::Up},     {"ArrowDown", eng::KeyCode::Down},
        {"Left", eng::KeyCode::Left},       {"Right", eng::KeyCode::Right},     {"Up", eng::KeyCode::Up},
        {"Down", eng::KeyCode::Down},
    };
    for (const Name& n : names)
        if (std::strcmp(key, n.dom) == 0) return static_cast<int>(n.code);
    // A letter or a digit: its lower-case character, as SDL names the key.
    if (key[0] && !key[1]) {
        const unsigned char c = static_cast<unsigned char>(key[0]);
        if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return c;
    }
    return 0;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* k, void*) {
    if (k->ctrlKey || k->metaKey || k->altKey) return EM_FALSE;  // the browser's own shortcuts
    const int code = keyCodeOf(k->key);
    if (code == 0) return EM_FALSE;
    if (k->repeat) return EM_TRUE;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // On the key's press: a browser grants fullscreen only inside the gesture that asks for it.
    if (down && code == static_cast<int>(eng::KeyCode::F11)) orbela_toggle_fullscreen();
    send(down ? Kind::KeyPressed : Kind::KeyReleased, 0, 0, 0, code);
    return EM_TRUE;  // Tab, Space, the arrows and Backspace neither move focus, scroll nor go back
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* v, void*) {
    updateBackground(v->hidden != 0, page->covered);
    // What the trip to the background committed goes to IndexedDB now, not a moment later.
    if (v->hidden) orbela_profile_written();
    if (!v->hidden && page->renderer) {
        // A page shown again may have lost its picture: the next frame draws whole.
        page->renderer->invalidateOutput();
        eng::Director::getInstance()->setNeedsDrawing();
    }
    return EM_TRUE;
}

// A phone takes the canvas's context when memory is short or the page is in the background. Asking
// for it back (preventDefault) lets the page restore it; then every GL object and every picture is
// made again and the screen is drawn whole, where the game has got to meanwhile.
EM_BOOL onContextLost(int, const void*, void*) {
    page->glLost = true;
    std::printf("ORBELA: the WebGL context was lost\n");
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    if (!page->renderer) return EM_TRUE;
    page->renderer->restoreContext();
    eng::Director* d = eng::Director::getInstance();
    const std::size_t lost = d->getTextureCache()->restoreAfterDeviceLoss();
    page->glLost = false;
    ++page->contextRestores;
    d->setNeedsDrawing();
    std::printf("ORBELA: the WebGL context is back (%zu pictures could not be made again)\n", lost);
    return EM_TRUE;
}

// --- frames -------------------------------------------------------------------------------------------

std::string sceneName() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running) return "";
    if (dynamic_cast<UILoadingScene*>(running)) return "loading";
    if (running->getName() == kLevelWaitName) return "wait";
    if (running->getChildByName("GameScene")) return "level";
    if (running->getChildByName("MainScene")) return "levelselect";
    if (running->getChildByName("LoginScene")) return "home";
    return running->getName();
}

GameScene* runningLevel() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    return running ? dynamic_cast<GameScene*>(running->getChildByName("GameScene")) : nullptr;
}

// Shots counted from what the shooters did: a shooter whose ball sets off has fired.
void countShots() {
    GameScene* level = runningLevel();
    if (!level) {
        page->wasMoving[0] = page->wasMoving[1] = false;
        return;
    }
    for (std::size_t i = 0; i < level->emitters.size() && i < 2; ++i) {
        const bool moving = level->emitters[i]->moving;
        if (moving && !page->wasMoving[i]) ++page->shots[i];
        page->wasMoving[i] = moving;
    }
}

void stepFrames(int steps) {
    eng::Director* d = eng::Director::getInstance();
    const float step = float(d->getAnimationInterval());
    for (int i = 0; i < steps; ++i) {
        // Without a context the game goes on and draws nothing.
        d->setRenderer(i + 1 == steps && !page->glLost ? page->renderer.get() : nullptr);
        LoginScene::deliverHostEntries(step);
        d->mainLoop(step);
        ++page->frames;
        if (d->getRunningScene() != page->sceneOf) {
            page->sceneOf = d->getRunningScene();
            page->sceneFrames = 0;
        }
        ++page->sceneFrames;
        countShots();
    }
    const std::string name = sceneName();
    if (name != page->scene) {
        page->scene = name;
        orbela_scene_changed(name.c_str());
    }
    if (!page->firstFrameSaid && page->renderer->getPresentCount() > 0) {
        page->firstFrameSaid = true;
        orbela_first_frame();
    }
}

void frame() {
    fitCanvas();
    eng::Director::getInstance()->getFileUtils()->setArrivedShare(float(orbela_start_share()));
    const double now = emscripten_get_now() / 1000.0;
    if (page->manual) return;  // frames come from orbelaStep only
    if (!eng::Director::getInstance()->isAnimationRunning()) {
        page->last = now;  // in the background no frame runs, and none is owed on the way back
        return;
    }
    const int steps = page->clock->advance(now - page->last);
    page->last = now;
    if (steps == 0) return;
    const double began = emscripten_get_now();
    stepFrames(steps);
    page->frameMs.push_back(float(emscripten_get_now() - began));
    if (page->frameMs.size() > 100000) page->frameMs.erase(page->frameMs.begin(), page->frameMs.begin() + 50000);
}

// --- what the page may ask -------------------------------------------------------------------------

// The topmost visible node of that name (children after their parent, later siblings over earlier
// ones); with touchable, only a widget that takes touches now (of seven "btn_get" buttons, the one
// that can be pressed).
// A tag of -1 matches any (the level select's buttons are all "button", told apart by their tags).
const eng::Node* findNode(const eng::Node* node, const std::string& name, int tag, bool touchable) {
    if (!node->isVisible()) return nullptr;
    const auto& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (const eng::Node* found = findNode(*it, name, tag, touchable)) return found;
    if (node->getName() != name || (tag >= 0 && node->getTag() != tag)) return nullptr;
    if (!touchable) return node;
    const auto* widget = dynamic_cast<const eng::ui::Widget*>(node);
    return widget && widget->isTouchEnabled() ? node : nullptr;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

}  // namespace

extern "C" {

// JSON: what the page and its tests read of the game.
EMSCRIPTEN_KEEPALIVE const char* orbela_state() {
    if (!page) return "{}";
    eng::Director* d = eng::Director::getInstance();
    std::vector<float> sorted = page->frameMs;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) { return sorted.empty() ? 0.0 : double(sorted[std::size_t(q * (sorted.size() - 1))]); };
    std::string popup, children = "[";
    if (eng::Scene* running = d->getRunningScene()) {
        const auto& kids = running->getChildren();
        for (std::size_t i = 0; i < kids.size(); ++i) {
            children += (i ? "," : "") + quoted(kids[i]->getName());
            if (i > 0 && kids[i]->isVisible() && !kids[i]->getName().empty()) popup = kids[i]->getName();
        }
    }
    children += "]";
    const bool started = page->started && PlayerInfo::getInstance();
    GameScene* level = runningLevel();
    char buf[1280];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\":%ld,\"sceneFrames\":%ld,\"drawn\":%ld,\"scene\":%s,\"popup\":%s,\"children\":%s,\"gold\":%d,\"lives\":%d,"
                  "\"dailyTaken\":%s,\"shots\":%ld,\"shotsBy\":[%ld,%ld],\"level\":%d,\"paused\":%s,\"score\":%d,"
                  "\"canvas\":[%d,%d],\"design\":[%g,%g],\"heldElsewhere\":%s,\"wasmBytes\":%lu,"
                  "\"running\":%s,\"glLost\":%s,\"contextRestores\":%ld,\"frameMs\":{\"median\":%.3f,\"p95\":%.3f,\"n\":%zu}}",
                  page->frames, page->sceneFrames, page->renderer ? page->renderer->getPresentCount() : 0L,
                  quoted(page->scene).c_str(), quoted(popup).c_str(), children.c_str(),
                  started ? PlayerInfo::getInstance()->getMoney() : 0, started ? PlayerInfo::getInstance()->getLove() : 0,
                  started && PlayerInfo::getInstance()->getSignReward() ? "true" : "false",
                  page->shots[0] + page->shots[1], page->shots[0], page->shots[1], level ? level->levelId : 0,
                  level && level->paused ? "true" : "false", level ? level->score : 0, page->width, page->height,
                  d->getDesignResolutionSize().width, d->getDesignResolutionSize().height,
                  d->getKeyValueStore()->isHeldElsewhere() ? "true" : "false",
                  static_cast<unsigned long>(EM_ASM_DOUBLE({ return HEAP8.length; })),
                  d->isAnimationRunning() ? "true" : "false", page->glLost ? "true" : "false", page->contextRestores, at(0.5), at(0.95), sorted.size());
    page->state = buf;
    return page->state.c_str();
}

// Steps n exact frames now (the last one drawn); for tests with manual=1.
EMSCRIPTEN_KEEPALIVE void orbela_step(int n) {
    if (!page || !page->started || n <= 0) return;
    fitCanvas();
    eng::Director::getInstance()->getFileUtils()->setArrivedShare(float(orbela_start_share()));
    const double began = emscripten_get_now();
    stepFrames(n);
    page->frameMs.push_back(float((emscripten_get_now() - began) / n));
}

// Milliseconds spent in each game frame callback since the last reset; the count is returned and the
// times written to out (at most max of them).
EMSCRIPTEN_KEEPALIVE int orbela_frame_times(float* out, int max, int reset) {
    if (!page) return 0;
    const int n = std::min<int>(max, int(page->frameMs.size()));
    std::copy_n(page->frameMs.begin(), n, out);
    if (reset) page->frameMs.clear();
    return n;
}

// The topmost visible node of that name ("name#tag" also matches the tag; one that takes touches
// first), in CSS pixels of the canvas (x, y, w, h); false when none.
EMSCRIPTEN_KEEPALIVE int orbela_node(const char* name, float* out) {
    if (!page || !page->started) return 0;
    eng::Director* d = eng::Director::getInstance();
    eng::Scene* running = d->getRunningScene();
    if (!running) return 0;
    // "name" or "name#tag".
    std::string wanted = name;
    int tag = -1;
    if (const std::size_t hash = wanted.find('#'); hash != std::string::npos) {
        tag = std::atoi(wanted.c_str() + hash + 1);
        wanted.resize(hash);
    }
    const eng::Node* node = findNode(running, wanted, tag, true);
    if (!node) node = findNode(running, wanted, tag, false);
    if (!node) return 0;
    const eng::Size size = node->getContentSize();
    const eng::AffineTransform toFrame = d->getDesignToFrameTransform();
    const eng::AffineTransform toWorld = node->getNodeToWorldTransform();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (eng::Vec2 corner : {eng::Vec2(0, 0), eng::Vec2(size.width, 0), eng::Vec2(0, size.height), eng::Vec2(size.width, size.height)}) {
        const eng::Vec2 p = toFrame.apply(toWorld.apply(corner));
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const float r = float(page->ratio);
    out[0] = x0 / r;
    out[1] = y0 / r;
    out[2] = (x1 - x0) / r;
    out[3] = (y1 - y0) / r;
    return 1;
}

// The page covers the canvas (or shows it again): the same as a hidden page.
EMSCRIPTEN_KEEPALIVE void orbela_covered(int covered) {
    if (page) updateBackground(page->hidden, covered != 0);
}

// Opens a level in place of the running screen, as the address's ?level= opens one (figures and
// tests that play many levels in one page).
EMSCRIPTEN_KEEPALIVE int orbela_open_level(int levelId) {
    if (!page || !page->started) return 0;
    eng::Scene* scene = page->screens->createDirectLevelScene(levelId);
    if (!scene) return 0;
    eng::Director::getInstance()->replaceScene(scene);
    return 1;
}

// The browser's back: the back key, pressed and released.
EMSCRIPTEN_KEEPALIVE void orbela_back() {
    if (!page || !page->started) return;
    send(Kind::KeyPressed, 0, 0, 0, static_cast<int>(eng::KeyCode::Back));
    send(Kind::KeyReleased, 0, 0, 0, static_cast<int>(eng::KeyCode::Back));
}

}  // extern "C"

int main() {
    page = new Page();
    if (char* search = orbela_query()) {
        page->query = parseQuery(search);
        std::free(search);
    }
    page->manual = page->query.count("manual") && page->query["manual"] != "0";
    page->level = page->query.count("level") ? std::atoi(page->query["level"].c_str()) : 0;
    if (page->query.count("seed")) orbela::testing::reseedRandomEngine(static_cast<std::uint32_t>(std::strtoul(page->query["seed"].c_str(), nullptr, 10)));

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    // A frame not drawn again stays on the canvas (a still screen draws nothing); tests read it back.
    attrs.preserveDrawingBuffer = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context("#canvas", &attrs);
    if (gl <= 0) {
        std::printf("ORBELA: no WebGL2 on this page (%d)\n", int(gl));
        orbela_no_webgl2();
        return 1;
    }
    emscripten_webgl_make_context_current(gl);

    eng::Director* d = eng::Director::getInstance();
    d->getFileUtils()->setAssetRoot("/assets");
    d->getTextureCache()->setArchiveKey(eng::SheetKey{{ORBELA_SHEET_KEY}});
    d->setAnimationInterval(1.0 / 60);
    d->setDisplayStats(false);
    fitCanvas();
    page->renderer = std::make_unique<eng::WebGlRenderer>(page->width, page->height);
    std::printf("ORBELA: WebGL2 canvas %dx%d (device pixel ratio %g)\n", page->width, page->height, page->ratio);

    // The profile: a commit's sync is the moment to copy the player's folder to IndexedDB.
    eng::DiskSync::setAfterSync([](const std::string&) { orbela_profile_written(); });
    // Another tab of the game holds the profile: this one reads it and writes nothing.
    if (orbela_profile_held_elsewhere()) d->getKeyValueStore()->setHeldElsewhere();

    page->host.setScreens(&page->overlays);
    page->screens = std::make_unique<WebScreens>([](int levelId) { return orbela_level_packs_ready(levelId) != 0; });
    LoginScene::setHost(&page->host);
    LoginScene::setScreenFactory(page->screens.get());

    const eng::FileUtils* files = d->getFileUtils();
    d->setAudioEngine(std::make_unique<eng::WebAudio>([files](const std::string& name) {
        return files->isFileExist(name) ? files->fullPathForFilename(name) : std::string();
    }));
    SoundManager::getInstance()->setAudioEngine(d->getAudioEngine());

    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback("#canvas", nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_TRUE, onContextRestored);

    d->getFileUtils()->setArrivedShare(float(orbela_start_share()));
    // The first scene: a level asked for (its packs came before the program started), or the launch.
    d->setFrameSize(float(page->width), float(page->height));
    bool ok = true;
    if (page->level) {
        applyDesignResolution(d, float(page->width), float(page->height));
        if (!d->getSpriteFrameCache()->addSpriteFramesWithFile("Ui/game.plist"))
            std::printf("ORBELA: the sprite sheet Ui/game.plist did not load\n");
        for (const std::string& file : UILoadingScene::animationFiles()) d->getAnimationDataManager()->addAnimationFile(file);
        PlayerInfo::getInstance()->init();
        eng::Scene* scene = page->screens->createDirectLevelScene(page->level);
        savenotice::watch();
        ok = scene != nullptr;
        if (ok) d->runWithScene(scene);
    } else {
        ok = page->lifecycle.launch();
    }
    if (!ok) {
        std::printf("ORBELA: the first screen could not be opened\n");
        return 1;
    }
    page->started = true;
    page->clock = std::make_unique<eng::FrameClock>(d->getAnimationInterval());
    page->last = emscripten_get_now() / 1000.0;
    if (page->manual) stepFrames(1);  // the first frame, as a headless run's frame 1
    // The display's frames drive the loop; the frame clock decides how many game frames each runs.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}

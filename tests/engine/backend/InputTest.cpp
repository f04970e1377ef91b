/*
 * Follows input from SDL to the game in three stages. SdlWindow turns SDL events into InputEvents,
 * routeInput applies those to the director and the app life cycle, and AppLifecycle reduces
 * repeated notices to one callback per trip away. The life cycle and routing tests make their
 * calls or events by hand and read the effect on counters, listeners, audio or view size. The
 * window tests push synthetic SDL events into the queue and check what polling gives back.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/RecordingAudio.h"
#include "engine/backend/InputRouter.h"
#include "engine/backend/SdlWindow.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AppLifecycle.h"
#include "tests/engine/support/EngineTest.h"

namespace {

using eng::AppLifecycle;
using eng::InputEvent;
using K = InputEvent::Kind;

// Counts the callbacks, so that a doubled notice shows as a wrong number.
struct CountingDelegate : eng::ApplicationDelegate {
    int launched = 0, background = 0, foreground = 0;
    // The comma expression counts the call and then returns true, which launch is expected to pass
    // on.
    bool applicationDidFinishLaunching() override { return ++launched, true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

TEST(AppLifecycle, EachTripAwayIsOneBackgroundAndOneForeground) {
    struct Case {
        const char* what;
        std::vector<bool> events;  // true: to the background, false: back
        int background, foreground;
    };
    // A minimised window can report both a lost focus and the minimising, hence two notices away
    // and two back that must count as one trip. A return without a departure counts as nothing, so
    // "still away" ends at 1 and 0.
    const Case cases[] = {
        {"focus lost then back", {true, false}, 1, 1},
        {"focus lost and minimised", {true, true, false, false}, 1, 1},
        {"back without leaving", {false}, 0, 0},
        {"two trips", {true, false, true, false}, 2, 2},
        {"still away", {false, true}, 1, 0},
    };
    for (const auto& c : cases) {
        CountingDelegate d;
        AppLifecycle life(&d);
        for (bool away : c.events) away ? life.enterBackground() : life.enterForeground();
        EXPECT_EQ(d.background, c.background) << c.what;
        EXPECT_EQ(d.foreground, c.foreground) << c.what;
    }
    CountingDelegate d;
    AppLifecycle life(&d);
    EXPECT_TRUE(life.launch());
    EXPECT_EQ(d.launched, 1);
}

// The director, scene and stepper used in these tests come from EngineTest.
class InputRouting : public eng::test::EngineTest {};

TEST_F(InputRouting, WithoutADelegateTheFrameLoopStopsAndTheMusicPauses) {
    // The recording engine lets the test read the music state without a device; the cast fails if
    // the director holds another engine.
    auto* audio = dynamic_cast<eng::RecordingAudio*>(director().getAudioEngine());
    ASSERT_NE(audio, nullptr);
    audio->playBackgroundMusic("Sound/mainscene.mp3", true);
    // With no delegate to react, stopping the frame loop and pausing the music has to happen
    // without the app's help.
    AppLifecycle life;
    InputEvent away;
    away.kind = K::EnterBackground;
    EXPECT_TRUE(eng::routeInput(away, director(), &life));
    EXPECT_FALSE(director().isAnimationRunning());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    InputEvent back;
    back.kind = K::EnterForeground;
    eng::routeInput(back, director(), &life);
    EXPECT_TRUE(director().isAnimationRunning());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(InputRouting, TouchesArriveInDesignPointsAndKeysAsTheirCodes) {
    director().setFrameSize(640, 360);
    director().setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::FIXED_HEIGHT);
    auto* node = eng::Node::create();
    scene->addChild(node);
    std::vector<std::pair<int, eng::Vec2>> began;
    std::vector<int> keys;
    auto* touch = eng::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](eng::Touch* t) {
        began.push_back({t->getId(), t->getLocation()});
        return true;
    };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, node);
    auto* keyboard = eng::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [&](int code) { keys.push_back(code); };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, node);

    InputEvent down;
    down.kind = K::TouchBegan;
    // A number other than 0, the mouse's id, shows that routing hands the finger's id on.
    down.id = 2;
    // The design is twice the frame in both directions and its y runs up: x = 320 * 2 = 640 and y
    // = (360 - 90) * 2 = 540.
    down.pixel = {320, 90};  // window pixels, y down
    EXPECT_TRUE(eng::routeInput(down, director(), nullptr));
    InputEvent key;
    key.kind = K::KeyReleased;
    key.keyCode = 6;
    eng::routeInput(key, director(), nullptr);
    InputEvent quit;
    quit.kind = K::Quit;
    // Quit gives false where the touch gave true, so the result tells the caller whether to go on.
    EXPECT_FALSE(eng::routeInput(quit, director(), nullptr));
    // The results are read after a frame has run, so the test does not depend on delivery inside
    // routeInput.
    stepper.step();
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].first, 2);
    EXPECT_NEAR(began[0].second.x, 640, 0.01);
    EXPECT_NEAR(began[0].second.y, 540, 0.01);
    EXPECT_EQ(keys, std::vector<int>{6});
}

// After a resize the scene is scaled to fit and not laid out again, and touch conversion must use
// that same scale and offset.
TEST_F(InputRouting, AResizeKeepsTheWholeSceneInTheWindowAndTouchesWhereItIsDrawn) {
    struct Case {
        const char* what;
        float w, h;
    };
    const Case cases[] = {{"to 4:3", 1024, 768}, {"to portrait", 720, 1280}, {"to wider", 1600, 600},
                          {"to 16:9 again", 1280, 720}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both sizes are set again for each case, so the resize starts from the 16:9 layout and
        // not from the window the previous case left.
        director().setFrameSize(1280, 720);
        director().setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::FIXED_HEIGHT);
        ASSERT_NE(director().getRunningScene(), nullptr);
        const eng::Size laidOut = director().getWinSize();
        InputEvent resized;
        resized.kind = K::Resized;
        // For a resize, pixel carries the new window size and not a position.
        resized.pixel = {c.w, c.h};
        EXPECT_TRUE(eng::routeInput(resized, director(), nullptr));
        EXPECT_EQ(director().getFrameSize().width, c.w);
        EXPECT_EQ(director().getFrameSize().height, c.h);
        EXPECT_EQ(director().getWinSize().width, laidOut.width) << "the scene keeps its layout";
        EXPECT_EQ(director().getWinSize().height, laidOut.height);
        // Every corner of the scene is drawn inside the window, and one side fills it.
        const eng::AffineTransform view = director().getDesignToFrameTransform();
        // At 1024 x 768 the scale is the smaller of 1024 / 1280 = 0.8 and 768 / 720 = 1.07, so the
        // scene is drawn 1024 x 576. At 1600 x 600 the height decides: 600 / 720 = 0.83 gives
        // about 1067 x 600.
        const eng::Rect drawn = view.applyToRect({0, 0, laidOut.width, laidOut.height});
        EXPECT_GE(drawn.getMinX(), -0.01f);
        EXPECT_GE(drawn.getMinY(), -0.01f);
        EXPECT_LE(drawn.getMaxX(), c.w + 0.01f);
        EXPECT_LE(drawn.getMaxY(), c.h + 0.01f);
        // Which side fills the window depends on its shape, so either one is enough. Without this
        // check a scene drawn far too small would pass.
        EXPECT_TRUE(std::abs(drawn.size.width - c.w) < 0.5f || std::abs(drawn.size.height - c.h) < 0.5f);
        // A touch on the pixel where a point is drawn arrives at that point.
        for (eng::Vec2 point : {eng::Vec2{1270, 710}, eng::Vec2{10, 10}, eng::Vec2{640, 360}}) {
            // The point goes to its window pixel and back. In the 4:3 case 768 - 576 = 192 rows
            // are left over, and the way back must allow for them or y would be off.
            const eng::Vec2 back = director().convertFrameToDesign(view.apply(point));
            EXPECT_NEAR(back.x, point.x, 0.01);
            EXPECT_NEAR(back.y, point.y, 0.01);
        }
    }
}

// The real window backend on SDL's dummy video driver, fed with synthetic SDL events.
class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        window = eng::SdlWindow::create("test", 200, 100);
        // The skip returns from SetUp, so the polling below never runs on a null window.
        if (!window) GTEST_SKIP() << "no window on this video driver";
        std::vector<InputEvent> drain;
        // Creating a window can queue events of its own; they are taken out here so that they do
        // not count in a test's first poll.
        window->pollEvents(drain);
    }
    std::vector<InputEvent> poll() {
        // A new vector for each poll makes its size the number of events since the last one.
        std::vector<InputEvent> out;
        window->pollEvents(out);
        return out;
    }
    // SDL_PushEvent copies the event and returns 1 when it is queued, 0 when a filter drops it and
    // a negative number on error.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    std::unique_ptr<eng::SdlWindow> window;
};

TEST_F(WindowEvents, FingersKeepTheirIdsAndTheirMouseCopiesAreDropped) {
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    };
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    // This id marks mouse events that SDL makes from touches. Letting them through would report
    // one press twice, as a finger and as the mouse.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    push(copy);
    finger(SDL_FINGERDOWN, 91, 0.25f, 0.75f);
    finger(SDL_FINGERMOTION, 77, 0.6f, 0.5f);
    finger(SDL_FINGERUP, 77, 0.6f, 0.5f);
    finger(SDL_FINGERUP, 91, 0.25f, 0.75f);
    auto events = poll();
    // Six events went in: five from fingers and the mouse copy, which must be gone.
    ASSERT_EQ(events.size(), 5u);
    // The window may number fingers its own way, so later events are compared with the ids seen at
    // the two presses, not with 77 and 91.
    int first = events[0].id, second = events[1].id;
    EXPECT_NE(first, second);
    EXPECT_NE(first, 0);  // 0 is the mouse
    EXPECT_EQ(events[2].kind, K::TouchMoved);
    EXPECT_EQ(events[2].id, first);
    EXPECT_EQ(events[3].kind, K::TouchEnded);
    EXPECT_EQ(events[3].id, first);
    EXPECT_EQ(events[4].id, second);
    // The fraction is multiplied by the window's size in pixels, which can be larger than the 200
    // x 100 asked for on a high-density display.
    EXPECT_NEAR(events[1].pixel.x, 0.25f * float(window->getPixelsWide()), 0.01);
    EXPECT_NEAR(events[1].pixel.y, 0.75f * float(window->getPixelsHigh()), 0.01);

    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    // The same kind of event with an ordinary mouse id must get through, so the filter goes by the
    // source and not by the type.
    mouse.button.which = 0;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.x = 10;
    mouse.button.y = 20;
    push(mouse);
    events = poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, K::TouchBegan);
    EXPECT_EQ(events[0].id, 0);
}

TEST_F(WindowEvents, BackKeysGiveSixAndFocusMovesTheAppAwayAndBack) {
    struct Case { SDL_Keycode sym; SDL_Scancode scan; int code; };
    // Escape, backspace and the back key share code 6, while the letter key keeps its SDL key
    // code, 97.
    for (Case c : {Case{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 6}, Case{SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 6},
                   Case{SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, 6}, Case{SDLK_a, SDL_SCANCODE_A, int(SDLK_a)}}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.sym;
        e.key.keysym.scancode = c.scan;
        push(e);
        auto events = poll();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, K::KeyPressed);
        EXPECT_EQ(events[0].keyCode, c.code) << SDL_GetKeyName(c.sym);
    }
    struct Win { Uint8 event; K kind; };
    // Losing focus and minimising both give EnterBackground, so one trip can produce two such
    // events; AppLifecycle is what merges them.
    for (Win w : {Win{SDL_WINDOWEVENT_FOCUS_LOST, K::EnterBackground}, Win{SDL_WINDOWEVENT_MINIMIZED, K::EnterBackground},
                  Win{SDL_WINDOWEVENT_RESTORED, K::EnterForeground}, Win{SDL_WINDOWEVENT_FOCUS_GAINED, K::EnterForeground}}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = w.event;
        push(e);
        auto events = poll();
        ASSERT_EQ(events.size(), 1u) << int(w.event);
        EXPECT_EQ(events[0].kind, w.kind) << int(w.event);
    }
}

}  // namespace

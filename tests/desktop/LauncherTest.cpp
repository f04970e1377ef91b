// The launcher's command line and its touch scripts, replayed into the real director.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/HeadlessRun.h"
#include "desktop/LauncherOptions.h"
#include "desktop/TouchScript.h"
#include "engine/backend/HeadlessSurface.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Stepper.h"
#include "support/TempDir.h"

namespace {

// Checks the path from command line to finished run: words become LauncherOptions, text becomes a
// TouchScript, and runHeadlessFrames puts both to work on a surface. The option tests go through
// parse, which builds an argv as a program would receive it. The script tests cover reading,
// writing, refusing and delivering events, and the last test joins script, options and director.
// The director is a singleton shared by the tests, so those that use it reset it before they start
// and again when done.
LauncherOptions parse(std::vector<std::string> args) {
    // The program's name takes argv[0]. args is this function's own copy, so the pointers
    // collected below stay valid until the parser returns.
    args.insert(args.begin(), "orbela");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // The array carries no closing null pointer, so the parser has to go by the count.
    return parseLauncherOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(LauncherOptions, ReadsALevelRunHeadless) {
    LauncherOptions o = parse({"--headless", "--level", "1025", "--frames", "300", "--touches", "t.txt",
                               "--save-png", "out.png", "--seed", "7", "--size", "1560x720"});
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.level, 1025);
    EXPECT_EQ(o.frames, 300);
    EXPECT_EQ(o.touches, "t.txt");
    EXPECT_EQ(o.savePng, "out.png");
    EXPECT_EQ(o.seed, 7);
    EXPECT_EQ(o.width, 1560);
    EXPECT_EQ(o.height, 720);
    LauncherOptions plain = parse({});
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.level, 0);
    // -1 can stand for "no seed given" because a negative seed on the command line is refused.
    EXPECT_EQ(plain.seed, -1);
}

TEST(LauncherOptions, HelpAsksForTheUsageAlone) {
    for (const char* flag : {"--help", "-h"}) {
        LauncherOptions o = parse({flag});
        // Asking for help is a successful parse, told apart by the help flag and not by an error.
        EXPECT_TRUE(o.ok) << flag << ": " << o.error;
        EXPECT_TRUE(o.help) << flag;
        EXPECT_TRUE(o.error.empty()) << flag;
    }
    EXPECT_FALSE(parse({"--headless"}).help);
}

TEST(LauncherOptions, RefusesWhatItCannotRead) {
    // One command line a row: values missing, out of range or with letters after the digits, and
    // an unknown flag. "--save-every" needs both an interval of at least 1 and a folder, so "10"
    // alone is refused. "--resize" takes a frame and a size, and its size is held to the same
    // largest side as "--size".
    const std::vector<std::vector<std::string>> bad = {
        {"--level"},          {"--level", "12"},        {"--level", "1001x"}, {"--frames", "-3"},
        {"--frames", "many"}, {"--size", "100"},        {"--seed", "-1"},     {"--wobble"},
        {"--demo", "--level", "1001"},  // two first scenes
        {"--save-every", "0", "frames"}, {"--save-every", "10"}, {"--save-every", "x", "frames"},
        // Frames the software renderer cannot make.
        {"--size", "30000x30000"}, {"--size", "8193x600"}, {"--size", "600x8193"}, {"--size", "0x600"},
        {"--resize", "30:30000x30000"}, {"--resize", "30:600x8193"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        LauncherOptions o = parse(args);
        EXPECT_FALSE(o.ok);
        // A refusal must come with a message, whatever the reason.
        EXPECT_FALSE(o.error.empty());
    }
}

TEST(LauncherOptions, TakesFramesUpToTheLargestSide) {
    // The limit is inclusive and holds for each side: 8192x8192 passes, while one more pixel of
    // width is refused with a message that names 8192.
    LauncherOptions o = parse({"--headless", "--size", "8192x8192", "--save-png", "big.png"});
    EXPECT_TRUE(o.ok) << o.error;
    EXPECT_EQ(o.width, 8192);
    EXPECT_EQ(o.height, 8192);
    LauncherOptions over = parse({"--size", "8193x8192"});
    EXPECT_NE(over.error.find("8192"), std::string::npos) << over.error;
}

TEST(LauncherOptions, TouchesReplayIntoTheUsualStartToo) {
    LauncherOptions o = parse({"--headless", "--touches", "t.txt"});
    ASSERT_TRUE(o.ok) << o.error;
    // Touches alone choose no first scene: the level stays 0 and the demo stays off.
    EXPECT_EQ(o.level, 0);
    EXPECT_FALSE(o.demo);
    EXPECT_TRUE(parse({"--demo"}).demo);
}

TEST(LauncherOptions, ProgressionIsTurnedOnOrOffOrLeftAsStored) {
    // Three states: 1 and 0 are the player's explicit choice, -1 leaves the stored setting alone.
    // The two opposite flags together are an error, but the same flag twice is harmless.
    EXPECT_EQ(parse({}).progression, -1);
    EXPECT_EQ(parse({"--progression"}).progression, 1);
    EXPECT_EQ(parse({"--no-progression"}).progression, 0);
    EXPECT_EQ(parse({"--progression", "--level", "1001"}).progression, 1);
    EXPECT_FALSE(parse({"--progression", "--no-progression"}).ok);
    EXPECT_TRUE(parse({"--progression", "--progression"}).ok);
}

TEST(LauncherOptions, HeadlessDrawsOnlyTheFramesItSaves) {
    LauncherOptions o = parse({"--headless", "--frames", "100", "--save-every", "30", "frames"});
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_EQ(o.saveEvery, 30);
    EXPECT_EQ(o.saveDir, "frames");
    std::vector<long> saved;
    // Frames count from 1 and the last argument is the run's total. An interval of 30 picks 30, 60
    // and 90; frame 100 is the last one but no multiple of 30.
    for (long f = 1; f <= 100; ++f)
        if (isFrameSaved(o, f, 100)) saved.push_back(f);
    EXPECT_EQ(saved, (std::vector<long>{30, 60, 90})) << "no --save-png: the last frame is not drawn";

    // With only --save-png the choice turns round: the last frame is saved and none before it.
    LauncherOptions last = parse({"--headless", "--frames", "100", "--save-png", "out.png"});
    ASSERT_TRUE(last.ok) << last.error;
    saved.clear();
    for (long f = 1; f <= 100; ++f)
        if (isFrameSaved(last, f, 100)) saved.push_back(f);
    EXPECT_EQ(saved, (std::vector<long>{100}));

    LauncherOptions none = parse({"--headless", "--frames", "100"});
    // With neither option no frame is picked, so a plain headless run has nothing to draw.
    for (long f = 1; f <= 100; ++f) EXPECT_FALSE(isFrameSaved(none, f, 100)) << f;
}

TEST(TouchScript, ReadsEventsInFrameOrder) {
    TouchScript script;
    std::string error;
    // Seven lines give five events, as the "#" line and the empty one count for nothing. The
    // frames are out of order on purpose, and a carriage return, leading blanks and a fractional
    // coordinate must all be read.
    ASSERT_TRUE(script.parse("# frame kind id x y\n"
                             "\n"
                             "40 up 0 700 520\r\n"
                             "30 down 0 640 500\n"
                             "  34 move 0 700.5 520\n"
                             "30 down 1 100 100\n"
                             "41 cancel 1 100 100\n",
                             error))
        << error;
    const auto& e = script.events();
    ASSERT_EQ(e.size(), 5u);
    // The line for frame 40 comes first in the text but sorts behind 30, 30 and 34. The two events
    // of frame 30 keep their order in the text, finger 0 before finger 1.
    EXPECT_EQ(e[0].frame, 30);
    EXPECT_EQ(e[0].id, 0) << "file order within a frame";
    EXPECT_EQ(e[1].id, 1);
    EXPECT_EQ(e[2].kind, ScriptedTouch::Kind::Move);
    EXPECT_FLOAT_EQ(e[2].location.x, 700.5f);
    EXPECT_EQ(e[3].kind, ScriptedTouch::Kind::Up);
    EXPECT_EQ(e[4].kind, ScriptedTouch::Kind::Cancel);
    EXPECT_EQ(script.lastFrame(), 41);
}

// A written line reads back to the very event, to the last bit of its point.
TEST(TouchScript, WrittenLinesReadBackUnchanged) {
    // Points that need up to nine significant digits to survive the way through text, among them a
    // negative one and a very small one. The frames rise, so sorting on reading leaves each event
    // at its own index.
    const ScriptedTouch written[] = {
        {125, ScriptedTouch::Kind::Down, 41, eng::Vec2(933.604919f, 477.899994f)},
        {126, ScriptedTouch::Kind::Move, 41, eng::Vec2(0.000123456791f, 719.999939f)},
        {127, ScriptedTouch::Kind::Up, 40, eng::Vec2(-3.14159274f, 1279.99988f)},
        {128, ScriptedTouch::Kind::Cancel, 0, eng::Vec2(640.0f, 1e-7f)},
    };
    std::string text;
    // The lines are joined with nothing between them, so each must bring its own line end.
    for (const ScriptedTouch& t : written) text += TouchScript::line(t);
    TouchScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, error)) << error;
    ASSERT_EQ(script.events().size(), std::size(written));
    for (std::size_t i = 0; i < std::size(written); ++i) {
        const ScriptedTouch& r = script.events()[i];
        EXPECT_EQ(r.frame, written[i].frame);
        EXPECT_EQ(r.kind, written[i].kind);
        EXPECT_EQ(r.id, written[i].id);
        // Compared for exact equality, since a point that is merely near would not replay the same
        // touch.
        EXPECT_EQ(r.location.x, written[i].location.x) << "line " << i + 1;
        EXPECT_EQ(r.location.y, written[i].location.y) << "line " << i + 1;
    }
}

// A script names the design size it was played at; a run at another one is warned, one of the
// same size is not, and a script that names none is taken as it is.
TEST(TouchScript, WarnsOfAnotherDesignSize) {
    TouchScript script;
    std::string error;
    ASSERT_TRUE(script.parse("# level 1650\n" + TouchScript::designLine(eng::Size(1280, 720)) + "10 down 0 5 5\n", error))
        << error;
    EXPECT_EQ(script.design().width, 1280.0f);
    EXPECT_EQ(script.design().height, 720.0f);
    // The design line must not be counted as an event.
    EXPECT_EQ(script.events().size(), 1u);
    // An empty string means there is nothing to warn of.
    EXPECT_EQ(script.designWarning(eng::Size(1280, 720)), "");
    const std::string warned = script.designWarning(eng::Size(1280, 800));
    EXPECT_NE(warned.find("1280x720"), std::string::npos) << warned;
    EXPECT_NE(warned.find("1280x800"), std::string::npos) << warned;

    TouchScript unnamed;
    // The word "design" in an ordinary remark must not be taken for a size.
    ASSERT_TRUE(unnamed.parse("# a design of its own\n10 down 0 5 5\n", error)) << error;
    EXPECT_EQ(unnamed.designWarning(eng::Size(1280, 800)), "");
}

TEST(TouchScript, NamesTheLineThatDoesNotRead) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"30 down 0 640\n", "line 1:"},
        {"30 down 0 640 500\n31 tap 0 1 1\n", "line 2: unknown kind \"tap\""},
        {"0 down 0 1 1\n", "line 1: frames count from 1"},
        {"30 down 0 640 500 9\n", "line 1:"},
        {"x down 0 640 500\n", "line 1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TouchScript script;
        std::string error;
        // The script already holds one event, so lines added before the refusal would show in the
        // count. In the second case the first line is good and only the next one fails.
        ASSERT_TRUE(script.parse("5 down 0 1 1\n", error));
        EXPECT_FALSE(script.parse(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(script.events().size(), 1u) << "a refused script changes nothing";
    }
    std::string error;
    TouchScript missing;
    EXPECT_FALSE(missing.load("/nonexistent/touches.txt", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

// A device that never ends, a folder and an over-large file are refused unread, in one line.
TEST(TouchScript, RefusesWhatIsNoScriptFile) {
    test::TempDir dir;
    const std::string line = "30 down 0 640 500\n";
    std::string full;
    while (full.size() + line.size() <= TouchScript::kMaxBytes) full += line;
    // Whole lines up to the limit, then newlines up to exactly kMaxBytes. The second file has one
    // newline more, so the two stand on either side of the limit.
    const std::string atCap = dir.write("at-cap.txt", full + std::string(TouchScript::kMaxBytes - full.size(), '\n'));
    const std::string over = dir.write("over.txt", full + std::string(TouchScript::kMaxBytes - full.size() + 1, '\n'));
    std::filesystem::create_directories(dir / "folder");
    struct Case {
        std::string path;
        const char* says;
    };
    const Case refused[] = {
        {"/dev/zero", "not a file"},
        {dir / "folder", "not a file"},
        {over, "larger than 4 MB"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path);
        TouchScript script;
        std::string error;
        EXPECT_FALSE(script.load(c.path, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The message must stay on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(script.events().empty());
    }
    TouchScript kept;
    std::string error;
    ASSERT_TRUE(kept.load(atCap, error)) << error;
    // The newlines used as padding are blank lines, so only the full lines count as events.
    EXPECT_EQ(kept.events().size(), full.size() / line.size());
}

TEST(TouchScript, DeliversEachEventAtTheStartOfItsFrame) {
    eng::Director* d = eng::Director::getInstance();
    d->reset();
    eng::Scene* scene = eng::Scene::create();
    d->runWithScene(scene);
    struct Seen {
        long frame;
        char kind;
        int id;
        eng::Vec2 at;
    };
    std::vector<Seen> seen;
    // Declared outside the loop because the handlers read it by reference, to note the frame in
    // which a touch reaches them.
    long frame = 0;
    auto* listener = eng::EventListenerTouchAllAtOnce::create();
    // Makes one handler for each kind. The kind is captured by value because the parameter ends
    // with the call, while seen and frame are shared by all three handlers.
    auto note = [&](char kind) {
        return [&seen, &frame, kind](const std::vector<eng::Touch*>& touches) {
            for (eng::Touch* t : touches) seen.push_back({frame, kind, t->getId(), t->getLocation()});
        };
    };
    listener->onTouchesBegan = note('d');
    listener->onTouchesMoved = note('m');
    listener->onTouchesEnded = note('u');
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);

    TouchScript script;
    std::string error;
    ASSERT_TRUE(script.parse("2 down 3 640 500\n4 move 3 650 510\n4 down 4 10 10\n5 up 3 650 510\n", error));
    for (frame = 1; frame <= 6; ++frame) {
        // Delivery comes before the frame's main loop, so the touch is seen in the very frame the
        // script names.
        script.deliver(frame, d);
        d->mainLoop(eng::Stepper::kFrame);
    }
    // Frame 4 brings two events, a move of finger 3 and a press of finger 4, so the list runs 2,
    // 4, 4, 5.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].frame, 2);
    EXPECT_EQ(seen[0].kind, 'd');
    EXPECT_EQ(seen[0].at, eng::Vec2(640, 500));
    EXPECT_EQ(seen[1].frame, 4);
    EXPECT_EQ(seen[3].frame, 5);
    EXPECT_EQ(seen[3].kind, 'u');
    EXPECT_EQ(seen[3].id, 3);
    // The handlers refer to locals of this test, so the director is reset before those end.
    d->reset();
}

TEST(HeadlessRun, RunsEveryFrameWithItsTouchesAndDrawsOnlyTheSavedOnes) {
    eng::Director* d = eng::Director::getInstance();
    d->reset();
    auto surface = eng::HeadlessSurface::create(64, 36);
    ASSERT_TRUE(surface);
    test::TempDir dir;
    // The last flag stands for --save-png. In a run of five frames an interval of 2 draws frames 2
    // and 4, and the last picture adds frame 5, which makes three.
    struct Case {
        long saveEvery;
        bool last;
        long drawn;
        std::vector<std::string> files;
    } cases[] = {
        {0, false, 0, {}},
        {0, true, 1, {}},
        {2, false, 2, {"frame_000002.png", "frame_000004.png"}},
        {2, true, 3, {"frame_000002.png", "frame_000004.png"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        eng::Scene* scene = eng::Scene::create();
        d->runWithScene(scene);
        long updates = 0;
        std::vector<long> touchedAt;
        scene->schedule([&](float) { ++updates; }, "count");
        auto* listener = eng::EventListenerTouchAllAtOnce::create();
        // Notes how many updates had finished when the touch arrived: 2 means that it came ahead
        // of the third frame's update.
        listener->onTouchesBegan = [&](const std::vector<eng::Touch*>&) { touchedAt.push_back(updates); };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        TouchScript script;
        std::string error;
        // Finger 1 goes down and up within frame 3; only presses are noted, so two entries are
        // expected.
        ASSERT_TRUE(script.parse("3 down 1 10 10\n3 up 1 10 10\n5 down 2 20 20\n", error));
        LauncherOptions o;
        o.headless = true;
        o.frames = 5;
        o.saveEvery = c.saveEvery;
        // A folder for each case keeps the pictures of one run out of the next one's list.
        // last.png goes beside these folders, so it is not in the list either.
        o.saveDir = dir / ("run" + std::to_string(n++));
        if (c.last) o.savePng = dir / "last.png";
        const HeadlessRun run = runHeadlessFrames(o, script, *surface);
        EXPECT_EQ(run.frames, 5);
        EXPECT_EQ(run.drawn, c.drawn) << c.saveEvery << " " << c.last;
        EXPECT_FALSE(run.savesFailed);
        EXPECT_EQ(updates, 5);
        // Delivered at the start of frames 3 and 5, before their steps.
        EXPECT_EQ(touchedAt, (std::vector<long>{2, 4}));
        std::vector<std::string> files;
        // A run without an interval may have no folder, and listing a missing one would throw.
        if (std::filesystem::is_directory(o.saveDir))
            for (const auto& e : std::filesystem::directory_iterator(o.saveDir)) files.push_back(e.path().filename());
        // The directory is listed in no fixed order.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, c.files) << c.saveEvery << " " << c.last;
        // The run must not leave its renderer set on the director.
        EXPECT_EQ(d->getRenderer(), nullptr);
        d->reset();
    }
}

}  // namespace

// A chain made from a path file read through the engine's files, and the cover test of its overlaps.
#include "ChainHarness.h"
#include "engine/platform/FileUtils.h"
#include "game/chain/OverlapRect.h"
#include "game/chain/PathFile.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "engine/render/TextureCache.h"
#include "engine/particles/ParticleSystem.h"

namespace chaintest {
namespace {

// The fixture points the engine's asset root at a temporary directory, so a relative name such as
// "map/line.dat" opens the file the test has just written there.
class ChainPath : public ChainTest {
protected:
    void SetUp() override {
        ChainTest::SetUp();
        files = eng::Director::getInstance()->getFileUtils();
        // The root belongs to the shared FileUtils, which outlives the test. Without saving it
        // here and putting it back in TearDown, later tests would look for their assets in this
        // test's directory.
        savedRoot = files->getAssetRoot();
        files->setAssetRoot(dir.path());
    }
    void TearDown() override {
        files->setAssetRoot(savedRoot);
        ChainTest::TearDown();
    }
    // Step i stands at x = 2i, y = 360 and heads right, so step 130 is at x 260 and line(600) ends
    // at x 1198. The tests below turn steps into points by this rule.
    PathData line(int steps) const {
        PathData p;
        p.hasMapData = true;
        for (int i = 0; i < steps; ++i) p.steps.push_back({eng::Vec2(2.0f * i, 360), eng::Vec2(1, 0)});
        return p;
    }
    // Writes one path as base.dat and base.xml. ASSERT_TRUE returns from the function it stands
    // in, so this helper has to return void, and a failure there ends the helper but not the
    // calling test.
    void writeBoth(const std::string& base, const PathData& p) {
        std::vector<uint8_t> bin;
        std::string error;
        ASSERT_TRUE(writePathBinary(p, bin, error)) << error;
        dir.write(base + ".dat", std::string(bin.begin(), bin.end()));
        dir.write(base + ".xml", writePathXml(p));
    }

    test::TempDir dir;
    eng::FileUtils* files = nullptr;
    std::string savedRoot;
};

TEST_F(ChainPath, BothFormatsGiveTheSameChain) {
    writeBoth("map/line", line(600));
    for (const char* name : {"map/line.dat", "map/line.xml"}) {
        GameLine* chainLine = GameLine::createWithTable(name, 1001, 30, 10, 40, table());
        ASSERT_NE(chainLine, nullptr) << name;
        EXPECT_EQ(chainLine->stepCount(), 600) << name;
        EXPECT_EQ(chainLine->mapData->getPos(599), eng::Vec2(1198, 360)) << name;
        EXPECT_EQ(chainLine->isInOverlap(10), 0) << name;
    }
}

// None of the five names yields a chain: two have no file or an empty one, and the others differ
// from the written map/ok.dat and map/ok.xml in extension or directory.
TEST_F(ChainPath, FilesThatCannotRunAreRefused) {
    dir.write("map/empty.dat", "");
    writeBoth("map/ok", line(100));
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it must be reset before the test returns.
    // The loop uses EXPECT, not ASSERT, so that a failed case still reaches that reset.
    eng::setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    for (const char* name : {"map/missing.dat", "map/empty.dat", "map/ok.txt", "map/ok", "map.d/ok.dat"})
        EXPECT_EQ(GameLine::createWithTable(name, 1001, 30, 10, 40, table()), nullptr) << name;
    eng::setLogSink(nullptr);
    // Five names, one line for each: a refusal is neither silent nor reported twice.
    EXPECT_EQ(lines.size(), 5u);
}

// A path shorter than a chain needs is refused with a line naming the level, the file and its steps;
// so is a path file nested far deeper than any.
TEST_F(ChainPath, PathsTooShortOrTooDeepAreRefusedWithALine) {
    writeBoth("map/one", line(1));
    // The limit itself is accepted: 249 steps are refused and 250 pass, which pins the comparison
    // to "fewer than".
    writeBoth("map/short", line(GameLine::kMinSteps - 1));
    writeBoth("map/enough", line(GameLine::kMinSteps));
    // Thirty thousand nested dicts against a limit of 64. The tags are balanced, so the depth is
    // what gets the file refused, not broken markup.
    std::string deep = "<plist><dict><key>mapdata</key>";
    for (int i = 0; i < 30000; ++i) deep += "<dict>";
    for (int i = 0; i < 30000; ++i) deep += "</dict>";
    dir.write("map/deep.xml", deep + "</dict></plist>");
    // The text in says is searched for inside the logged line, so a case may give just the part
    // that matters to it.
    struct Case {
        const char* file;
        const char* says;
    };
    const Case refused[] = {
        {"map/one.dat", "level 1001 refused: its path map/one.dat has 1 steps, fewer than the 250"},
        {"map/one.xml", "level 1001 refused: its path map/one.xml has 1 steps"},
        {"map/short.dat", "has 249 steps"},
        {"map/deep.xml", "map/deep.xml not loaded: nested deeper than 64 levels"},
    };
    test::LogCapture log;
    for (const Case& c : refused) {
        SCOPED_TRACE(c.file);
        // Clearing before each case lets the count of one below belong to this file alone.
        log.lines.clear();
        EXPECT_EQ(GameLine::createWithTable(c.file, 1001, 30, 10, 40, table()), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.says), std::string::npos) << log.lines[0];
    }
    log.lines.clear();
    EXPECT_NE(GameLine::createWithTable("map/enough.dat", 1001, 30, 10, 40, table()), nullptr);
    EXPECT_NE(GameLine::createWithTable("map/enough.xml", 1001, 30, 10, 40, table()), nullptr);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // A path made in memory is held to the same.
    MapData* few = MapData::create();
    for (int i = 0; i < 10; ++i) few->add_info({eng::Vec2(2.0f * i, 360), eng::Vec2(1, 0)});
    EXPECT_EQ(GameLine::createWithPath(few, 1001, 30, 10, 40, table()), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("has 10 steps"), std::string::npos) << log.lines[0];
}

// Here create is given no table, unlike createWithTable in the other tests, so the level number
// has to lead to a record.
TEST_F(ChainPath, LevelWithoutARecordDoesNotOpen) {
    writeBoth("map/ok", line(100));
    std::vector<std::string> lines;
    eng::setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(GameLine::create("map/ok.dat", 999999, 30, 10, 40), nullptr);
    // The sink is reset before the ASSERT below, which could otherwise leave the test with the
    // sink still pointing at a dead vector.
    eng::setLogSink(nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("999999"), std::string::npos) << lines.back();
}

}  // namespace
}  // namespace chaintest

namespace chaintest {
namespace {

// A straight path of 600 steps with three overlaps: a bridge over steps 100 to 160, a second one
// over 150 to 170 (it shares 150 to 160 with the first), and a third over 300 to 320.
class ChainOverlap : public ChainPath {
protected:
    GameLine* build() {
        // The picture goes into the cache under the name the overlaps use, so no image file has to
        // exist on disk. This must come before the chain is created, since an overlap without its
        // picture refuses the chain.
        eng::Director::getInstance()->getTextureCache()->addTexture(
            "laps/bridge.png", eng::Texture::createWithImage(eng::Image(140, 80, {90, 60, 30, 255})));
        PathData p = line(600);
        // Both ends are covered: from 100 to 160 gives 61 steps. The positions passed below are
        // the middles of the ranges, for example step 130 at x 260.
        auto lap = [](eng::Vec2 at, int from, int to) {
            OverlapInfo o;
            o.file = "laps/bridge.png";
            o.position = at;
            for (int s = from; s <= to; ++s) o.coveredSteps.push_back(s);
            return o;
        };
        p.overlaps = {lap({260, 360}, 100, 160), lap({320, 360}, 150, 170), lap({620, 360}, 300, 320)};
        writeBoth("map/bridge", p);
        GameLine* made = GameLine::createWithTable("map/bridge.dat", 1001, 30, 10, 40, table());
        if (made) {
            level->addChild(made, 10);
            level->lines.push_back(made);
        }
        return made;
    }
};

// Overlaps stand at z-orders 5, 10 and 15 in the order of the path data, and a covered ball is
// drawn one below its overlap. An uncovered ball has z-order 500 and no overLay.
TEST_F(ChainOverlap, BallsUnderAnOverlapAreDrawnBeneathItAndCannotBeHit) {
    GameLine* l = build();
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->overlaps.size(), 3u);
    EXPECT_EQ(l->overlaps[0]->getLocalZOrder(), 5);
    EXPECT_EQ(l->overlaps[2]->getLocalZOrder(), 15);
    struct Case {
        int step;
        int z;
    };
    // Step 155 lies under both the first and the second overlap, and the first one wins: z 4, not
    // 9. Step 165 is past the first, which ends at 160, so it gets 9.
    for (const Case& c : {Case{120, 4}, Case{155, 4}, Case{165, 9}, Case{310, 14}, Case{200, 500}}) {
        // isInOverlap answers with the z-order of the covering overlap, or 0 for none, hence the
        // special case for 500.
        EXPECT_EQ(l->isInOverlap(c.step), c.z == 500 ? 0 : c.z + 1) << c.step;
        Ball* b = put(l, 1, c.step);
        l->pushBallMove(b, 0);
        l->moveBall(0);
        EXPECT_EQ(b->getLocalZOrder(), c.z) << c.step;
        EXPECT_EQ(b->overLay != nullptr, c.z != 500) << c.step;
        // Emptying the chain keeps this ball from being a neighbour of the next case's ball.
        l->balls.clear();
    }
    // A shot at a covered ball passes under the bridge; the aim ignores it too.
    Ball* hidden = put(l, 1, 130);
    hidden->setStep(130, true);
    l->moveBall(0);
    Shoot_ball shot = shotAt(level, 2, onStraight(130));
    EXPECT_EQ(l->checkCollision(shot.ball.get()), nullptr);
    // The aim line runs straight through the hidden ball at x 260; the zero vector means that
    // nothing was found.
    EXPECT_EQ(l->getNearPos({260, 100}, {260, 700}), eng::Vec2(0, 0));
    // The same shot hits a ball in the open at step 220, so the miss above came from the overlap
    // and not from the shot.
    Ball* open = put(l, 1, 220);
    l->moveBall(0);
    shot.ball->setPosition(onStraight(220));
    EXPECT_EQ(l->checkCollision(shot.ball.get()), open);
}

// With 300 steps the path is long enough, so the refusal comes from the picture, which is neither
// in the cache nor in the temporary directory.
TEST_F(ChainOverlap, MissingOverlapPictureRefusesTheChain) {
    PathData p = line(300);
    OverlapInfo o;
    o.file = "laps/none.png";
    o.coveredSteps = {1, 2};
    p.overlaps = {o};
    writeBoth("map/nolap", p);
    std::vector<std::string> lines;
    eng::setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(GameLine::createWithTable("map/nolap.xml", 1001, 30, 10, 40, table()), nullptr);
    eng::setLogSink(nullptr);
    EXPECT_FALSE(lines.empty());
}

}  // namespace
}  // namespace chaintest

namespace chaintest {
namespace {

class ChainFlames : public ChainPath {
protected:
    void SetUp() override {
        ChainPath::SetUp();
        // The emitter runs 0.2 s and a particle lives 0.3 s, so a flame is over after about 0.5 s,
        // or 30 frames. The file sets no colours; those the test sees must come from the ball.
        dir.write("particles/fire.plist",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                  "<key>maxParticles</key><real>20</real><key>duration</key><real>0.2</real>"
                  "<key>emitterType</key><real>0</real><key>particleLifespan</key><real>0.3</real>"
                  "<key>speed</key><real>50</real><key>startParticleSize</key><real>4</real>"
                  "<key>finishParticleSize</key><real>1</real></dict></plist>");
    }
    // Looks at direct children only, so flames on the chain and flames on the play field are
    // counted apart.
    static std::vector<eng::ParticleSystem*> flames(const eng::Node* node) {
        std::vector<eng::ParticleSystem*> out;
        for (eng::Node* c : node->getChildren())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(c)) out.push_back(p);
        return out;
    }
};

TEST_F(ChainFlames, BurstBallsFlameInTheirOwnColourAndTheFlamesGo) {
    GameLine* l = chain(straightPath(500));
    Ball* b = put(l, BALL_RED, 200);
    l->balls.clear();
    b->crush(false, true);
    auto f = flames(l);
    ASSERT_EQ(f.size(), 1u);
    const eng::Color4F red(eng::Color3B(251, 52, 42), 1.0f);
    EXPECT_EQ(f[0]->getStartColor(), red);
    EXPECT_EQ(f[0]->getEndColor(), red);
    EXPECT_EQ(f[0]->getLocalZOrder(), 100);
    EXPECT_EQ(f[0]->getPosition(), onStraight(200));
    // Twice the 30 frames a flame needs; by then the node itself must be gone, not just its
    // particles.
    frames(60);
    EXPECT_TRUE(flames(l).empty());

    Ball* other = put(l, BALL_BLUE, 300);
    l->balls.clear();
    // Given a node, crush puts the flame there instead of on the chain, with z-order 1 and tag 1
    // in place of z-order 100.
    other->crush(false, true, level->playField);
    f = flames(level->playField);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0]->getLocalZOrder(), 1);
    EXPECT_EQ(f[0]->getTag(), 1);
}

TEST_F(ChainFlames, SweepFireworksFollowTheFrontOfTheCleanPath) {
    GameLine* l = chain(straightPath(1000), 1);
    l->dealt = 1;
    l->headStep = 900;
    // waitwin has to come first: it brings the chain to state 5, and win does nothing outside that
    // state.
    l->waitwin();
    l->win();
    // Six frames are 0.1 s, enough for the four ticks of 0.02 s from step 900 to the end, and
    // short enough that the first flame is still burning when they are counted.
    frames(6);
    EXPECT_EQ(flames(l).size(), 4u);  // steps 900, 925, 950, 975
    for (auto* p : flames(l)) EXPECT_EQ(p->getLocalZOrder(), 11);
}

}  // namespace
}  // namespace chaintest

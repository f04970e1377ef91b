/*
 * Checks how a level's path gets from file bytes to steps and overlaps, in a packed binary layout
 * and in an XML property list, and back again through the writers. The readers are fed hand-built
 * bytes and text first, so the layout is pinned down independently of the writers; round trips
 * then compare both formats with one sample. loadPathFile sits on top: it picks the reader by
 * extension, refuses paths without steps and logs one line for a failure. The last tests cover
 * what is done with a loaded path: lookups by step index, drawing order and the turn of the end
 * marker.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "game/chain/MapData.h"
#include "game/chain/PathFile.h"
#include "game/chain/PathLayers.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/support/PythonFixtures.h"
#include "support/TempDir.h"

namespace {

// Collects log lines for as long as it lives. The sink holds this object's address, so the
// destructor has to remove it, and the object must not be copied or moved. Two must not overlap
// either: the first to go clears the sink for both.
struct LogLines {
    std::vector<std::string> lines;
    LogLines() { eng::setLogSink([this](const std::string& l) { lines.push_back(l); }); }
    ~LogLines() { eng::setLogSink(nullptr); }
};

// Low byte first, in two's complement: -3 becomes fd ff. A value outside 16 bits loses its upper
// part without notice.
void put16(std::vector<uint8_t>& b, int v) {
    b.push_back(static_cast<uint8_t>(v & 0xff));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
// Stores the float's bit pattern low byte first. The shifts make the order independent of the
// machine running the test.
void putF(std::vector<uint8_t>& b, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The field is 32 bytes whatever the name's length: a short name is padded with zeros, a longer
// one is cut. A name of exactly 32 leaves no room for a closing zero.
void putName(std::vector<uint8_t>& b, const std::string& name) {
    std::size_t at = b.size();
    b.resize(at + 32, 0);
    std::memcpy(b.data() + at, name.data(), std::min<std::size_t>(32, name.size()));
}

// A hand-laid binary file: two steps, two overlaps.
std::vector<uint8_t> handMadeBinary() {
    std::vector<uint8_t> b;
    put16(b, 2);
    // Each step is four 16-bit values: position in tenths, then direction in ten-thousandths. This
    // one reads back as (10, 20) heading (1, 0).
    for (int v : {100, 200, 10000, 0}) put16(b, v);
    // The two ends of the 16-bit range, which give the farthest positions the format can hold,
    // -3276.8 and 3276.7.
    for (int v : {-32768, 32767, 0, -10000}) put16(b, v);
    put16(b, 2);
    // An overlap record is the name, x, y and rotation as floats, then a count and that many step
    // indices. Depth has no place in it.
    putName(b, "temp/tunnel.png");
    putF(b, 640.5f);
    putF(b, 360.25f);
    putF(b, 30.0f);
    put16(b, 3);
    for (int v : {4, 5, 4}) put16(b, v);
    putName(b, std::string(32, 'n'));  // no zero byte: all 32 are the name
    putF(b, -1);
    putF(b, 2);
    putF(b, -90);
    put16(b, -3);  // negative count: none
    return b;
}

// Everything after the first dot counts, so a dot in a directory name spoils the match:
// "a.b/level1.dat" has the extension "b/level1.dat". Letter case matters too.
TEST(PathFormat, ExtensionRunsFromTheFirstDot) {
    const std::pair<const char*, PathFormat> cases[] = {
        {"path/level1.dat", PathFormat::Binary}, {"level1.xml", PathFormat::Xml},
        {"level1", PathFormat::Unknown},         {"level1.txt", PathFormat::Unknown},
        {"a.b/level1.dat", PathFormat::Unknown}, {"level1.dat.bak", PathFormat::Unknown},
        {"level1.DAT", PathFormat::Unknown},     {".dat", PathFormat::Binary},
        {"", PathFormat::Unknown},
    };
    for (const auto& [name, format] : cases) EXPECT_EQ(pathFormatOf(name), format) << name;
}

TEST(BinaryPath, DecodesStepsAndOverlapRecords) {
    auto bytes = handMadeBinary();
    PathData path;
    std::string error;
    ASSERT_TRUE(readPathBinary(bytes.data(), bytes.size(), path, error)) << error;
    ASSERT_EQ(path.steps.size(), 2u);
    EXPECT_EQ(path.steps[0].position, eng::Vec2(10.0f, 20.0f));
    EXPECT_EQ(path.steps[0].rotation, eng::Vec2(1.0f, 0.0f));
    EXPECT_EQ(path.steps[1].position, eng::Vec2(static_cast<float>(-32768 / 10.0), static_cast<float>(32767 / 10.0)));
    EXPECT_EQ(path.steps[1].rotation, eng::Vec2(0.0f, -1.0f));
    ASSERT_EQ(path.overlaps.size(), 2u);
    EXPECT_EQ(path.overlaps[0].file, "temp/tunnel.png");
    EXPECT_EQ(path.overlaps[0].position, eng::Vec2(640.5f, 360.25f));
    EXPECT_EQ(path.overlaps[0].rotation, 30.0f);
    // The record carries no depth, so it stays 0, whereas the XML reader gives 200.
    EXPECT_EQ(path.overlaps[0].depth, 0.0f);
    // Repeated steps are kept, in file order.
    EXPECT_EQ(path.overlaps[0].coveredSteps, (std::vector<int>{4, 5, 4}));
    EXPECT_EQ(path.overlaps[1].file, std::string(32, 'n'));
    EXPECT_EQ(path.overlaps[1].rotation, -90.0f);
    EXPECT_TRUE(path.overlaps[1].coveredSteps.empty());
}

// A negative step count takes up only its own two bytes; the next two are read as the overlap
// count. An empty path is valid at this level and is turned down only by loadPathFile.
TEST(BinaryPath, NonPositiveCountsMeanNone) {
    std::vector<uint8_t> b;
    put16(b, -5);
    put16(b, 0);
    PathData path;
    std::string error;
    ASSERT_TRUE(readPathBinary(b.data(), b.size(), path, error)) << error;
    EXPECT_TRUE(path.steps.empty());
    EXPECT_TRUE(path.overlaps.empty());
}

// Every prefix of a valid file is refused, and nothing is read outside the exact-size buffer
// (the asan build checks the last part).
TEST(BinaryPath, EveryCutShortFileIsRefused) {
    auto bytes = handMadeBinary();
    for (std::size_t len = 0; len < bytes.size(); ++len) {
        // A block of exactly len bytes, so that a read past the prefix leaves the allocation and
        // can be noticed. Length 0 is passed as a null pointer below, which the reader must refuse
        // without touching it.
        auto exact = std::make_unique<uint8_t[]>(len ? len : 1);
        std::memcpy(exact.get(), bytes.data(), len);
        PathData path;
        std::string error;
        EXPECT_FALSE(readPathBinary(len ? exact.get() : nullptr, len, path, error)) << "length " << len;
        EXPECT_NE(error.find("runs past the end"), std::string::npos) << error;
    }
    PathData path;
    std::string error;
    // The uncut file must still pass, or refusing everything would satisfy the loop.
    EXPECT_TRUE(readPathBinary(bytes.data(), bytes.size(), path, error));
}

// 32767 steps of 8 bytes would need 262136 bytes, but only 8 follow the count. The error has to
// name the list that did not fit.
TEST(BinaryPath, CountsLargerThanTheFileAreRefused) {
    std::vector<uint8_t> b;
    put16(b, 32767);  // claims far more steps than follow
    for (int v : {1, 2, 3, 4}) put16(b, v);
    PathData path;
    std::string error;
    EXPECT_FALSE(readPathBinary(b.data(), b.size(), path, error));
    EXPECT_NE(error.find("step list"), std::string::npos) << error;
}

// A number in the step list counts only once a comma follows it, so "(10,11,12)" loses its 12 and
// "(7,)" keeps its 7. Text that is no number still takes a place, as 0.
TEST(XmlPath, OverlapGroupAndTheStepListCommaRule) {
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"(10,11,12,)", {10, 11, 12}}, {"(10,11,12)", {10, 11}}, {"()", {}}, {"(7,)", {7}}, {"(x,3,)", {0, 3}},
    };
    for (const auto& [list, steps] : cases) {
        // An overlap group is five bracketed parts: file, position, rotation, a pair, and the step
        // list. The depth of 200 expected below appears nowhere in this text; the reader supplies
        // it.
        std::string xml = "<plist version=\"1.0\"><dict><key>mapdata</key><string>(1,2,1,0)</string>"
                          "<key>overlaps</key><string>[(cover.png)(640,360)(90)(0,0)" +
                          std::string(list) + "]</string></dict></plist>";
        PathData path;
        std::string error;
        ASSERT_TRUE(readPathXml(xml, path, error)) << error;
        ASSERT_EQ(path.overlaps.size(), 1u);
        const OverlapInfo& o = path.overlaps[0];
        EXPECT_EQ(o.file, "cover.png");
        EXPECT_EQ(o.position, eng::Vec2(640, 360));
        EXPECT_EQ(o.depth, 200.0f);
        EXPECT_EQ(o.rotation, 90.0f);
        EXPECT_EQ(o.coveredSteps, steps) << list;
    }
}

// A field that is no number reads as 0 and exponents are understood: "abc,-2.5e1" gives (0, -25).
// Neither makes the file fail.
TEST(XmlPath, StepGroupsAndMalformedNumbers) {
    std::string xml = "<plist><dict><key>mapdata</key><string>(10.5,300,1,0)(12.5,300,1,0)"
                      "(abc,-2.5e1,0.6,0.8)X5,6,7,8)</string></dict></plist>";
    PathData path;
    std::string error;
    ASSERT_TRUE(readPathXml(xml, path, error)) << error;
    EXPECT_TRUE(path.hasMapData);
    EXPECT_TRUE(path.overlaps.empty());
    ASSERT_EQ(path.steps.size(), 4u);
    EXPECT_EQ(path.steps[0].position, eng::Vec2(10.5f, 300));
    EXPECT_EQ(path.steps[1].rotation, eng::Vec2(1, 0));
    EXPECT_EQ(path.steps[2].position, eng::Vec2(0, -25));
    EXPECT_EQ(path.steps[2].rotation, eng::Vec2(0.6f, 0.8f));
    // Any first character is skipped, not just "(".
    EXPECT_EQ(path.steps[3].position, eng::Vec2(5, 6));
    EXPECT_EQ(path.steps[3].rotation, eng::Vec2(7, 8));
}

// Such values would otherwise end up in step positions and overlap placement. The message counts
// from 1, so the bad second group is "overlap 2". 1e39 is a fine double but exceeds the largest
// float, about 3.4e38, and is refused like a written infinity.
TEST(XmlPath, NumbersThatAreNotFiniteAreRefused) {
    const std::string ok = "(1,2,0,1)";
    const struct {
        const char* mapdata;
        const char* overlaps;
        const char* said;
    } cases[] = {
        {"(nan,2,0,1)", "", "step 1"},
        {"(1,2,0,1)(1,inf,0,1)", "", "step 2"},
        {"(1,2,-infinity,1)", "", "step 1"},
        {"(1,2,0,1e39)", "", "step 1"},  // beyond float
        {"(1,2,0,1)", "[(a.png)(1e300,2)(0)(0,0)(1,)]", "overlap 1"},
        {"(1,2,0,1)", "[(a.png)(1,2)(0)(0,0)(1,)][(b.png)(1,2)(nan)(0,0)(1,)]", "overlap 2"},
    };
    for (const auto& c : cases) {
        std::string xml = std::string("<plist><dict><key>mapdata</key><string>") + c.mapdata +
                          "</string><key>overlaps</key><string>" + c.overlaps + "</string></dict></plist>";
        PathData path;
        std::string error;
        EXPECT_FALSE(readPathXml(xml, path, error)) << xml;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_NE(error.find("not finite"), std::string::npos) << error;
    }
    PathData path;
    std::string error;
    // Values just inside the float range must still be accepted, so the limit is on finiteness and
    // not on size.
    EXPECT_TRUE(readPathXml("<plist><dict><key>mapdata</key><string>" + ok + "(3.4e38,-3.4e38,0,1)</string>"
                            "</dict></plist>", path, error)) << error;
}

// A missing mapdata key is no read error: the call succeeds with hasMapData false and no steps.
// Unfinished XML, a plist whose root is not a dict, and an overlap group with two of its five
// parts do fail.
TEST(XmlPath, MissingKeysAndBrokenDocuments) {
    PathData path;
    std::string error;
    ASSERT_TRUE(readPathXml("<plist><dict><key>other</key><string>(1,2,3,4)</string></dict></plist>", path, error));
    EXPECT_FALSE(path.hasMapData);
    EXPECT_TRUE(path.steps.empty());
    EXPECT_FALSE(readPathXml("<plist><dict><key>mapdata</key><string>(1,2", path, error));
    EXPECT_FALSE(readPathXml("<plist><array/></plist>", path, error));
    EXPECT_FALSE(readPathXml("<plist><dict><key>overlaps</key><string>[(a.png)(1,2)]</string></dict></plist>",
                             path, error));
    EXPECT_NE(error.find("overlap group"), std::string::npos) << error;
}

// Reads the fixture file and the same data written inline, then compares the results field by
// field. Exact equality is fair because both sides parse the same decimal text.
TEST(XmlPath, PlistlibFileReadsLikeOurFixture) {
    std::string theirs = readPythonFixture("path_plistlib.xml");
    std::string ours =
        "<plist version=\"1.0\"><dict>"
        "<key>mapdata</key><string>(10.5,300,1,0)(12.5,300,1,0)(14.5,301.25,0.8,0.6)(-3,0.5,0,-1)</string>"
        "<key>overlaps</key><string>[(cover.png)(640,360)(90)(0,0)(10,11,12,)]"
        "[(bridge.png)(100.5,-20)(-45.5)(0,0)(1,2,)]</string></dict></plist>";
    PathData a, b;
    std::string error;
    ASSERT_TRUE(readPathXml(theirs, a, error)) << error;
    ASSERT_TRUE(readPathXml(ours, b, error)) << error;
    ASSERT_EQ(a.steps.size(), 4u);
    ASSERT_EQ(a.steps.size(), b.steps.size());
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        EXPECT_EQ(a.steps[i].position, b.steps[i].position) << i;
        EXPECT_EQ(a.steps[i].rotation, b.steps[i].rotation) << i;
    }
    ASSERT_EQ(a.overlaps.size(), 2u);
    ASSERT_EQ(b.overlaps.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(a.overlaps[i].file, b.overlaps[i].file);
        EXPECT_EQ(a.overlaps[i].position, b.overlaps[i].position);
        EXPECT_EQ(a.overlaps[i].rotation, b.overlaps[i].rotation);
        EXPECT_EQ(a.overlaps[i].coveredSteps, b.overlaps[i].coveredSteps);
    }
    // Compared with a fixed number as well, since two equally wrong readings would pass the loop.
    EXPECT_EQ(a.overlaps[1].rotation, -45.5f);
}

// The values fit both formats: x and y have one decimal, matching the binary tenths, and the
// direction needs far fewer than four. Step 7, for example, is at (14.3, 355.1). The second
// overlap covers no steps, so an empty list makes the round trip too.
PathData samplePath() {
    PathData path;
    path.hasMapData = true;
    for (int i = 0; i < 50; ++i)
        path.steps.push_back({{2.0f * i + 0.3f, 360.0f - 0.7f * i}, {0.6f, -0.8f}});
    path.overlaps.push_back({"temp/lap_a.png", {320, 240}, 0, 12.5f, {3, 4, 5}});
    path.overlaps.push_back({"temp/lap_b.png", {-10.25f, 7}, 0, -30, {}});
    return path;
}

TEST(PathWriters, BothFormatsRoundTrip) {
    PathData path = samplePath();
    std::vector<uint8_t> bin;
    std::string error;
    ASSERT_TRUE(writePathBinary(path, bin, error)) << error;
    PathData fromBin, fromXml;
    ASSERT_TRUE(readPathBinary(bin.data(), bin.size(), fromBin, error)) << error;
    ASSERT_TRUE(readPathXml(writePathXml(path), fromXml, error)) << error;
    // The step tolerances are half a unit of the binary format, 0.05 for tenths and 0.00005 for
    // ten-thousandths, which is the most that rounding can cost. Overlap floats are stored whole
    // in both formats and must come back exactly.
    for (const PathData* read : {&fromBin, &fromXml}) {
        ASSERT_EQ(read->steps.size(), path.steps.size());
        for (std::size_t i = 0; i < path.steps.size(); ++i) {
            EXPECT_NEAR(read->steps[i].position.x, path.steps[i].position.x, 0.05f);
            EXPECT_NEAR(read->steps[i].position.y, path.steps[i].position.y, 0.05f);
            EXPECT_NEAR(read->steps[i].rotation.x, path.steps[i].rotation.x, 0.00005f);
            EXPECT_NEAR(read->steps[i].rotation.y, path.steps[i].rotation.y, 0.00005f);
        }
        ASSERT_EQ(read->overlaps.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(read->overlaps[k].file, path.overlaps[k].file);
            EXPECT_EQ(read->overlaps[k].position, path.overlaps[k].position);
            EXPECT_EQ(read->overlaps[k].rotation, path.overlaps[k].rotation);
            EXPECT_EQ(read->overlaps[k].coveredSteps, path.overlaps[k].coveredSteps);
        }
    }
    // The sample has depth 0, so the 200 comes from the XML reader and not from the file.
    EXPECT_EQ(fromXml.overlaps[0].depth, 200.0f);
    EXPECT_EQ(fromBin.overlaps[0].depth, 0.0f);
    // The property list keeps every float exactly.
    EXPECT_EQ(fromXml.steps[7].position, path.steps[7].position);
}

// Each case spoils one value in a fresh sample, so nothing else can be the cause. In tenths 5000
// is 50000, above the 16-bit limit of 32767; step 40000 exceeds it directly; a name of 33
// characters is one too long for its field.
TEST(PathWriters, BinaryWriterRefusesValuesItCannotHold) {
    std::string error;
    std::vector<uint8_t> out;
    PathData far = samplePath();
    far.steps[3].position.x = 5000;
    EXPECT_FALSE(writePathBinary(far, out, error));
    PathData longName = samplePath();
    longName.overlaps[0].file = std::string(33, 'a');
    EXPECT_FALSE(writePathBinary(longName, out, error));
    PathData bigStep = samplePath();
    bigStep.overlaps[0].coveredSteps.push_back(40000);
    EXPECT_FALSE(writePathBinary(bigStep, out, error));
}

TEST(LoadPathFile, RefusesWithOneLineNamingTheFile) {
    std::vector<uint8_t> good;
    std::string error;
    ASSERT_TRUE(writePathBinary(samplePath(), good, error));
    // Two zero counts make a well-formed file that readPathBinary accepts. It is the loader that
    // insists on steps.
    std::vector<uint8_t> noSteps;
    put16(noSteps, 0);
    put16(noSteps, 0);
    const std::string noMapdata = "<plist><dict><key>overlaps</key><string></string></dict></plist>";
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        bool readOk;
        const char* reason;
    };
    // The first two rows have the same empty bytes and differ only in readOk, which tells a file
    // that could not be read from one with nothing in it. The last holds valid binary data, so it
    // is the extension alone that is refused.
    const Case cases[] = {
        {"p/level.dat", {}, false, "missing or unreadable"},
        {"p/level.dat", {}, true, "empty"},
        {"p/level.dat", {good.begin(), good.end() - 1}, true, "runs past the end"},
        {"p/level.dat", noSteps, true, "no steps"},
        {"p/level.xml", {noMapdata.begin(), noMapdata.end()}, true, "no steps"},
        {"p/level.txt", good, true, "neither dat nor xml"},
    };
    for (const auto& c : cases) {
        LogLines log;
        PathData path;
        // Starts with a step in place, so the check below shows that a failed load clears the
        // caller's path instead of leaving old data.
        path.steps.push_back({});
        EXPECT_FALSE(loadPathFile(c.file, c.bytes, c.readOk, path)) << c.reason;
        EXPECT_TRUE(path.steps.empty());
        ASSERT_EQ(log.lines.size(), 1u) << c.reason;
        // rfind with position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(log.lines[0].rfind(std::string("path file ") + c.file + " not loaded: ", 0), 0u) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
    }
    // A successful load must log nothing.
    LogLines log;
    PathData path;
    EXPECT_TRUE(loadPathFile("p/level.dat", good, true, path));
    EXPECT_EQ(path.steps.size(), 50u);
    EXPECT_TRUE(log.lines.empty());
}

TEST(LoadPathFile, ReadsThroughTheEngineFiles) {
    test::TempDir dir;
    std::vector<uint8_t> bin;
    std::string error;
    ASSERT_TRUE(writePathBinary(samplePath(), bin, error));
    dir.write("map/level3.dat", std::string(bin.begin(), bin.end()));
    dir.write("map/level3.xml", writePathXml(samplePath()));
    eng::FileUtils* files = eng::Director::getInstance()->getFileUtils();
    const std::string savedRoot = files->getAssetRoot();
    // The Director's file utilities are shared by the whole process, so a root left in place would
    // send later tests to this temporary directory.
    files->setAssetRoot(dir.path());
    PathData fromBin, fromXml, missing;
    EXPECT_TRUE(loadPathFile("map/level3.dat", fromBin));
    EXPECT_TRUE(loadPathFile("map/level3.xml", fromXml));
    {
        // Lives only for the failing load, so the single line counted is known to come from it.
        LogLines log;
        EXPECT_FALSE(loadPathFile("map/level4.dat", missing));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], "path file map/level4.dat not loaded: it is missing or unreadable");
    }
    files->setAssetRoot(savedRoot);
    EXPECT_EQ(fromBin.steps.size(), 50u);
    EXPECT_EQ(fromXml.steps.size(), 50u);
    EXPECT_EQ(fromXml.overlaps.size(), 2u);
}

TEST(MapData, OffPathIndicesGiveTheFarPointAndNoDirection) {
    eng::RefPtr<MapData> map(MapData::create());
    map->add_info({{1, 2}, {1, 0}});
    map->add_info({{3, 4}, {0, 1}});
    EXPECT_EQ(map->getPos(1), eng::Vec2(3, 4));
    EXPECT_EQ(map->getrotation(0), eng::Vec2(1, 0));
    // The valid indices are 0 and 1, so 2 is the first one past the end. The lowest int is written
    // as a subtraction because 2147483648 does not fit an int before the minus sign is applied.
    for (int i : {-1, 2, 1000, -2147483647 - 1}) {
        EXPECT_EQ(map->getPos(i), eng::Vec2(-9999, -9999)) << i;
        EXPECT_EQ(map->getrotation(i), eng::Vec2(0, 0)) << i;
    }
}

// Overlaps are numbered from 1 and stand 5 apart. A covered ball goes one below its overlap: step
// 9 is under the third, at 15, so it gets 14. Step 3 is under the second and third and takes 9
// from the earlier one. An uncovered ball gets 500, above these overlaps but below the end marker.
TEST(PathLayers, ZOrdersOfOverlapsBallsAndMarker) {
    std::vector<OverlapInfo> laps(3);
    laps[0].coveredSteps = {1, 2};
    laps[1].coveredSteps = {2, 3};
    laps[2].coveredSteps = {9, 3};
    EXPECT_EQ(path_layers::overlapZOrder(1), 5);
    EXPECT_EQ(path_layers::overlapZOrder(3), 15);
    EXPECT_EQ(path_layers::ballZOrder(laps, 9), 14);
    EXPECT_EQ(path_layers::ballZOrder(laps, 2), 4);  // the first overlap in the file wins
    EXPECT_EQ(path_layers::ballZOrder(laps, 3), 9);
    EXPECT_EQ(path_layers::ballZOrder(laps, 0), 500);
    EXPECT_EQ(path_layers::firstCoveringOverlap(laps, 7), -1);
    EXPECT_EQ(path_layers::kEndMarkerZOrder, 1000);
}

// Straight down is no turn, right is -90 and left is 90. Length does not matter, but a zero or
// nearly zero direction gives 0 instead of an angle made from noise.
TEST(PathLayers, EndMarkerTurnsToThePathsLastDirection) {
    const std::pair<eng::Vec2, float> cases[] = {
        {{0, -1}, 0}, {{1, 0}, -90}, {{-1, 0}, 90}, {{0, 1}, 180}, {{0, -3}, 0}, {{0, 0}, 0}, {{1e-9f, 0}, 0},
    };
    for (const auto& [d, degrees] : cases)
        EXPECT_NEAR(std::fabs(path_layers::endMarkerRotation(d)), std::fabs(degrees), 1e-3) << d.x << "," << d.y;
    // The loop compares sizes only, because 180 and -180 are the same turn. The sign is therefore
    // checked separately for right and left.
    EXPECT_NEAR(path_layers::endMarkerRotation({1, 0}), -90, 1e-3);
    EXPECT_NEAR(path_layers::endMarkerRotation({-1, 0}), 90, 1e-3);
}

}  // namespace

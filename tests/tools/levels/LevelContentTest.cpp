// The shipped levels, read from the runtime tree with the game's own readers: the four tables
// through swCsvMgr, every path file through the path readers, every overlay through the layout
// reader. A level that cannot be built, a path that runs off the field or through a shooter, a
// track picture that does not follow its path, or a text the screens ask for and miss shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/ImageCodec.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "game/chain/PathFile.h"
#include "game/data/swCsvMgr.h"
#include "tests/engine/support/EngineTest.h"

namespace {

// Both ends count: 1680 - 1001 + 1 = 680 levels, the number the table test asks for.
constexpr int kFirstLevel = 1001;
constexpr int kLastLevel = 1680;
constexpr float kShooterClear = 99.5f;  // the designer keeps track this far from a shooter
constexpr float kPathsApart = 55.5f;    // two chains of one level never come closer

// The lambda runs on the first call and sets the asset root once; the tables, paths and pictures
// below are all read through this one object.
eng::FileUtils& runtimeFiles() {
    static eng::FileUtils files = [] {
        eng::FileUtils f;
        f.setAssetRoot(ORBELA_ASSET_ROOT);
        return f;
    }();
    return files;
}

// One manager serves all tests of the process, so a setting made on it, such as the locale source
// of the texts, outlasts the test that makes it.
swCsvMgr& tables() {
    static swCsvMgr mgr([](const std::string& path, bool& ok) { return runtimeFiles().getDataFromFile(path, &ok); });
    return mgr;
}

// Loads a path on first use and keeps it. The returned reference stays good while more paths are
// loaded, because a std::map does not move its entries; the tests rely on this when they hold two
// paths at once. A file that fails to load is reported once and its data is cached all the same,
// so callers still have to check for empty steps before indexing.
const PathData& path(const std::string& name) {
    static std::map<std::string, PathData> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        bool ok = false;
        std::vector<uint8_t> bytes = runtimeFiles().getDataFromFile(name, &ok);
        PathData data;
        EXPECT_TRUE(loadPathFile(name, bytes, ok, data)) << name;
        it = cache.emplace(name, std::move(data)).first;
    }
    return it->second;
}

// Decodes a picture on first use and caches it in the same way as path(). A failed decode is
// reported with the codec's message and the image is kept as it is, so callers check its size or
// emptiness before they read texels.
const eng::Image& picture(const std::string& name) {
    static std::map<std::string, eng::Image> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        eng::initImageCodecs();
        eng::Image image;
        std::string error;
        EXPECT_TRUE(eng::decodeImage(runtimeFiles().getDataFromFile(name), image, &error)) << name << ": " << error;
        it = cache.emplace(name, std::move(image)).first;
    }
    return it->second;
}

// Lists the records in the order of the table's own map. The tests treat this order as play order:
// the first entry must be level 1001, and index i stands for the level i places later. The
// pointers refer to records of the shared tables, which live until the process ends.
std::vector<const csvSection_s*> levels() {
    std::vector<const csvSection_s*> out;
    for (const auto& [id, r] : tables().GetCsvSection()->GetAll()) out.push_back(r);
    return out;
}

}  // namespace

TEST(LevelTable, HoldsEveryLevelOnAPageWithRoomForItsButton) {
    auto all = levels();
    ASSERT_EQ(all.size(), 680u);
    EXPECT_EQ(all.front()->id, kFirstLevel);
    EXPECT_EQ(all.back()->id, kLastLevel);
    std::map<int, std::vector<const csvSection_s*>> byPage;
    // Starts at the lowest legal page, so the first level may sit on page 1 or later. From there a
    // level may stay on the page or move forward: 1, 1, 2 passes, 1, 2, 1 fails at the third.
    int lastPage = 1;
    for (const csvSection_s* r : all) {
        ASSERT_GE(r->page, 1) << r->id;
        ASSERT_LE(r->page, 36) << r->id;
        EXPECT_GE(r->page, lastPage) << "level " << r->id << " goes back a page";
        lastPage = r->page;
        // The checks that follow index x and y, so a wrong count must end the test here.
        ASSERT_EQ(r->buttonPos.size(), 2u) << r->id;
        // The 88-wide button stays inside its 1280 x 720 page and below the 96-high header.
        EXPECT_TRUE(r->buttonPos[0] >= 44 && r->buttonPos[0] <= 1280 - 44 && r->buttonPos[1] >= 44 &&
                    r->buttonPos[1] <= 720 - 96 - 44)
            << r->id << " button at " << r->buttonPos[0] << "," << r->buttonPos[1];
        byPage[r->page].push_back(r);
    }
    // Pages were held to 1..36 above, so 36 different keys mean that no page is empty.
    EXPECT_EQ(byPage.size(), 36u) << "every page picture carries levels";
    for (const auto& [page, onPage] : byPage)
        for (std::size_t a = 0; a < onPage.size(); ++a)
            for (std::size_t b = a + 1; b < onPage.size(); ++b) {
                // Distance between button centres. Two 88-wide buttons side by side at the limit
                // of 100 have 12 left between them.
                float d = std::hypot(onPage[a]->buttonPos[0] - onPage[b]->buttonPos[0],
                                     onPage[a]->buttonPos[1] - onPage[b]->buttonPos[1]);
                EXPECT_GE(d, 100.0f) << "buttons of levels " << onPage[a]->id << " and " << onPage[b]->id
                                     << " overlap on page " << page;
            }
}

TEST(LevelTable, EveryRecordHoldsWhatTheLevelLayerNeeds) {
    std::set<std::string> events, realms;
    // The eight backdrops a record may name, pass1 to pass8.
    for (int k = 1; k <= 8; ++k) realms.insert("temp/pass" + std::to_string(k) + "_bk.jpg");
    for (const csvSection_s* r : levels()) {
        SCOPED_TRACE("level " + std::to_string(r->id));
        // Shooter positions lie flat as x, y pairs: two numbers for one shooter, four for two.
        ASSERT_TRUE(r->emitterPos.size() == 2 || r->emitterPos.size() == 4);
        ASSERT_TRUE(r->lineFiles.size() == 1 || r->lineFiles.size() == 2);
        if (r->emitterPos.size() == 4) {
            // the second shooter answers touches on the right half (1) or the upper half (2)
            ASSERT_TRUE(r->emitterSplit == 1 || r->emitterSplit == 2);
            if (r->emitterSplit == 1) {
                // Entries 0 and 2 are the two x values, and 640 is half of the 1280 field width.
                EXPECT_TRUE(r->emitterPos[0] < 640 && r->emitterPos[2] > 640);
            } else {
                // Entries 1 and 3 are the y values. They count upwards, so the second shooter must
                // lie above 360, half of 720.
                EXPECT_TRUE(r->emitterPos[1] < 360 && r->emitterPos[3] > 360);
            }
        }
        // Together with the next check this demands weights that are zero or more with at least
        // one above zero; a row of zeros would leave nothing to draw from.
        EXPECT_GT(*std::max_element(r->weights.begin(), r->weights.end()), 0) << "a run length must be drawable";
        EXPECT_GE(*std::min_element(r->weights.begin(), r->weights.end()), 0);
        EXPECT_GE(r->colorCount, 2);
        EXPECT_LE(r->colorCount, 7);
        EXPECT_GE(r->rollInCount, 1);
        EXPECT_LE(r->rollInCount, r->ballCount);
        EXPECT_GT(r->speed, 0.0f);
        EXPECT_LT(r->speed, 700.0f) << "the fast roll-in starts at 700";
        EXPECT_GE(r->specialCount, 0);
        EXPECT_LE(r->specialCount, r->ballCount);
        EXPECT_EQ(realms.count(r->background), 1u) << r->background;
        ASSERT_FALSE(r->overlayLayouts.empty());
        EXPECT_TRUE(runtimeFiles().isFileExist(r->overlayLayouts[0])) << r->overlayLayouts[0];
        EXPECT_FALSE(r->eventName.empty());
        // insert() reports false when the name is already in the set, which is how a repeat across
        // levels is caught.
        EXPECT_TRUE(events.insert(r->eventName).second) << "event name " << r->eventName << " used twice";
        for (const std::string& file : r->lineFiles) {
            const PathData& p = path(file);
            // The roll-in is then reckoned at 25 steps a ball and must stay under half of the
            // path: 12 balls take 300 steps, so such a path needs at least 602.
            ASSERT_FALSE(p.steps.empty()) << file;
            // the roll-in must fit on the path with room to spare before the slow-down near its end
            EXPECT_LT(r->rollInCount * 25, static_cast<int>(p.steps.size()) / 2) << file;
        }
    }
}

TEST(LevelTable, DifficultyRisesAcrossTheGame) {
    auto all = levels();
    // Averages a value over count levels starting at index from. Single levels may go up and down,
    // so the trend is judged on blocks of 60.
    auto mean = [&](std::size_t from, std::size_t count, auto field) {
        double sum = 0;
        for (std::size_t i = from; i < from + count; ++i) sum += field(all[i]);
        return sum / count;
    };
    auto speed = [](const csvSection_s* r) { return double(r->speed); };
    // The ball count is per chain: a level with 50 balls and two line files counts as 100.
    auto balls = [](const csvSection_s* r) { return double(r->ballCount * r->lineFiles.size()); };
    auto colours = [](const csvSection_s* r) { return double(r->colorCount); };
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not stand in one braced list.
    for (auto field : {+speed, +balls, +colours}) {
        // Of 680 levels these are indices 0 to 59, 310 to 369 and 620 to 679: the start, the exact
        // middle and the end.
        double first = mean(0, 60, field), middle = mean(310, 60, field), last = mean(620, 60, field);
        EXPECT_LT(first, middle);
        EXPECT_LT(middle, last);
    }
    for (std::size_t i = 0; i < 10; ++i) EXPECT_LE(all[i]->colorCount, 3) << all[i]->id;
    EXPECT_EQ(all.back()->colorCount, 7);
    // Gives the id of the first level that meets the condition, or 0 when none does.
    auto firstWith = [&](auto pred) {
        for (const csvSection_s* r : all)
            if (pred(r)) return r->id;
        return 0;
    };
    int twoChains = firstWith([](const csvSection_s* r) { return r->lineFiles.size() == 2; });
    int twoShooters = firstWith([](const csvSection_s* r) { return r->emitterPos.size() == 4; });
    // The earliest level that passes is 1102; for two shooters, below, it is 1152.
    EXPECT_GT(twoChains, kFirstLevel + 100) << "two chains come once the player knows one";
    EXPECT_GT(twoShooters, kFirstLevel + 150);
    EXPECT_NE(twoChains, 0);
    EXPECT_NE(twoShooters, 0);
    // the realms follow each other; every one is visited
    std::set<std::string> realms;
    for (std::size_t i = 1; i < all.size(); ++i) {
        // Compares file names as text. This matches the realm order because the names differ in a
        // single digit, 1 to 8; with a tenth realm, "pass10" would sort before "pass2".
        EXPECT_LE(all[i - 1]->background, all[i]->background) << all[i]->id;
        realms.insert(all[i]->background);
    }
    EXPECT_EQ(realms.size(), 8u);
    int slots = 0, xml = 0;
    for (const csvSection_s* r : all) {
        // A comparison adds 1 or 0, so both totals count levels. Only the first line file decides
        // whether a level counts as one that reads XML.
        slots += r->slot != 0;
        xml += r->lineFiles[0].find(".xml") != std::string::npos;
    }
    EXPECT_GT(slots, 0);
    // 680 / 4 is 170, so at most 169 levels may carry the slot machine; the XML limit below works
    // out at 339.
    EXPECT_LT(slots, 680 / 4) << "the slot machine follows some first wins, not most";
    EXPECT_GT(xml, 0) << "some levels read the property-list path files";
    EXPECT_LT(xml, 680 / 2);
}

TEST(LevelPaths, BothFormatsOfEveryPathLoadAlike) {
    std::set<std::string> files;
    // Cuts each name at its first dot, so "path/g2_1.xml" gives "path/g2_1". Both formats are then
    // loaded for each path, whichever one the table names.
    for (const csvSection_s* r : levels())
        for (const std::string& f : r->lineFiles) files.insert(f.substr(0, f.find('.')));
    EXPECT_GE(files.size(), 40u);
    for (const std::string& stem : files) {
        SCOPED_TRACE(stem);
        const PathData& bin = path(stem + ".dat");
        const PathData& xml = path(stem + ".xml");
        // The loop below uses one index for both lists, so a difference in length has to stop the
        // test first. The overlaps are guarded in the same way.
        ASSERT_EQ(bin.steps.size(), xml.steps.size());
        for (std::size_t i = 0; i < bin.steps.size(); ++i) {
            ASSERT_EQ(bin.steps[i].position, xml.steps[i].position) << "step " << i;
            ASSERT_EQ(bin.steps[i].rotation, xml.steps[i].rotation) << "step " << i;
        }
        ASSERT_EQ(bin.overlaps.size(), xml.overlaps.size());
        for (std::size_t k = 0; k < bin.overlaps.size(); ++k) {
            EXPECT_EQ(bin.overlaps[k].file, xml.overlaps[k].file);
            EXPECT_EQ(bin.overlaps[k].position, xml.overlaps[k].position);
            EXPECT_EQ(bin.overlaps[k].rotation, xml.overlaps[k].rotation);
            EXPECT_EQ(bin.overlaps[k].coveredSteps, xml.overlaps[k].coveredSteps);
        }
    }
}

TEST(LevelPaths, StepsAreEvenUnitAndOnTheFieldClearOfTheShooters) {
    std::set<std::string> seen;
    for (const csvSection_s* r : levels()) {
        std::string key;
        for (const std::string& f : r->lineFiles) key += f + ";";
        // Levels with the same line files in the same order are checked once, against the shooters
        // of the first such level.
        if (!seen.insert(key).second) continue;
        for (const std::string& file : r->lineFiles) {
            SCOPED_TRACE(file);
            const PathData& p = path(file);
            for (std::size_t i = 0; i < p.steps.size(); ++i) {
                const StepInfo& s = p.steps[i];
                // Leaves a margin of 25 on each side of the 1280 x 720 field: 1280 - 25 = 1255 and
                // 720 - 25 = 695.
                ASSERT_TRUE(s.position.x >= 25 && s.position.x <= 1255 && s.position.y >= 25 && s.position.y <= 695)
                    << "step " << i << " at " << s.position.x << "," << s.position.y;
                // The rotation is a direction vector, not an angle, and has to be of length one
                // for the product below to mean anything.
                ASSERT_NEAR(std::hypot(s.rotation.x, s.rotation.y), 1.0, 1e-3) << "step " << i;
                if (i > 0) {
                    eng::Vec2 d = s.position - p.steps[i - 1].position;
                    // Steps lie two units apart, which lets other checks turn step counts into
                    // lengths. With a step of 2 and a unit direction, the product below is twice
                    // the cosine of the angle between them, so 1.8 allows about 26 degrees.
                    ASSERT_NEAR(std::hypot(d.x, d.y), 2.0, 0.15) << "step " << i;
                    // the direction points the way the path runs
                    ASSERT_GT(d.x * s.rotation.x + d.y * s.rotation.y, 1.8f) << "step " << i;
                }
                // Walks the x, y pairs, one shooter per round. Writing the bound as k + 1 keeps
                // the read of the y value inside the list.
                for (std::size_t k = 0; k + 1 < r->emitterPos.size(); k += 2)
                    ASSERT_GE(std::hypot(s.position.x - r->emitterPos[k], s.position.y - r->emitterPos[k + 1]),
                              kShooterClear)
                        << "step " << i << " and shooter " << k / 2 + 1;
            }
        }
        if (r->lineFiles.size() == 2) {
            const PathData& a = path(r->lineFiles[0]);
            const PathData& b = path(r->lineFiles[1]);
            float closest = 1e9f;
            // Takes every second step of both paths, so the samples are about 4 units apart. Two
            // paths of 1000 steps then need 250,000 distances instead of a million.
            for (std::size_t i = 0; i < a.steps.size(); i += 2)
                for (std::size_t j = 0; j < b.steps.size(); j += 2) {
                    eng::Vec2 d = a.steps[i].position - b.steps[j].position;
                    closest = std::min(closest, std::hypot(d.x, d.y));
                }
            // The limit is half a unit below the 56 that the designer names when it refuses two
            // paths, which leaves room for rounding and for the sampling above.
            EXPECT_GE(closest, kPathsApart) << r->lineFiles[0] << " and " << r->lineFiles[1];
        }
    }
}

TEST(LevelPaths, OverlapsCoverTheirStepsAndLeaveBothEndsFree) {
    std::set<std::string> files;
    for (const csvSection_s* r : levels())
        for (const std::string& f : r->lineFiles) files.insert(f);
    int bridges = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const PathData& p = path(file);
        // A signed count, so that n - 20 turns negative on a very short path instead of wrapping
        // round to a huge number.
        const int n = static_cast<int>(p.steps.size());
        for (const OverlapInfo& o : p.overlaps) {
            ASSERT_FALSE(o.coveredSteps.empty()) << o.file;
            const eng::Image& pic = picture(o.file);
            // The bounds below come from the picture's size, so a picture that failed to decode
            // must stop the test here.
            ASSERT_FALSE(pic.empty()) << o.file;
            for (int s : o.coveredSteps) {
                ASSERT_GE(s, 0);
                ASSERT_LT(s, n);
                // With the next line this leaves 21 to n - 21 for covered steps: on a path of 600
                // steps, 21 to 579.
                EXPECT_GT(s, 20) << "the gate stands over the first steps";
                EXPECT_LT(s, n - 20) << "the end marker must stay visible";
                // a covered ball lies inside the picture, so the cover test can hide it
                eng::Vec2 at = p.steps[s].position - o.position;
                // The overlap's position is taken as the centre of its picture, so half the width
                // and half the height are the limits. The distance is measured along the field's
                // axes, without the overlap's rotation.
                EXPECT_LE(std::fabs(at.x), pic.width / 2.0f) << o.file << " step " << s;
                EXPECT_LE(std::fabs(at.y), pic.height / 2.0f) << o.file << " step " << s;
            }
            // Overlaps are counted over all paths by the "_lap" in their file name, so gates and
            // other pictures stay out of the total.
            bridges += o.file.find("_lap") != std::string::npos;
        }
    }
    EXPECT_GT(bridges, 5) << "some paths cross under bridges or run through tunnels";
}

class LevelOverlays : public eng::test::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the next line already uses the director. After that
        // the layout reader finds the shipped files.
        EngineTest::SetUp();
        director().getFileUtils()->setAssetRoot(ORBELA_ASSET_ROOT);
    }
};

TEST_F(LevelOverlays, DrawTheTrackUnderEveryPathAndAGateAtEveryStart) {
    std::set<std::string> seen;
    for (const csvSection_s* r : levels()) {
        const std::string& name = r->overlayLayouts[0];
        // Levels may share an overlay; it is checked once, with the line files of the first level
        // that names it.
        if (!seen.insert(name).second) continue;
        SCOPED_TRACE(name);
        eng::Node* root = eng::ui::LayoutReader::createNode(name);
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        // its space is the paths' design frame: the level layer centres it on the window
        EXPECT_EQ(root->getContentSize(), eng::Size(1280, 720));
        EXPECT_EQ(root->getAnchorPoint(), eng::Vec2(0, 0));
        // A cast of a null pointer gives null, so the one check below catches both a missing
        // "track" and one of another type.
        auto* track = dynamic_cast<eng::ui::ImageView*>(eng::ui::Helper::seekWidgetByName(root, "track"));
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->getContentSize(), eng::Size(1280, 720));
        EXPECT_EQ(track->getPosition(), eng::Vec2(640, 360));
        EXPECT_LT(track->getLocalZOrder(), 10) << "chains sit at 10, over the track";
        eng::Node* entrance = eng::ui::Helper::seekWidgetByName(root, "entrance");
        ASSERT_NE(entrance, nullptr);
        ASSERT_EQ(entrance->getChildren().size(), r->lineFiles.size()) << "one gate per chain";

        std::string trackFile;
        for (const std::string& f : r->lineFiles) {
            const PathData& p = path(f);
            // the gate stands on the path's first step
            bool gateThere = false;
            // One gate within a unit of the first step is enough. Gate positions are compared with
            // field coordinates directly, so the "entrance" node itself must not add an offset.
            for (eng::Node* gate : entrance->getChildren())
                gateThere |= std::hypot(gate->getPosition().x - p.steps[0].position.x,
                                        gate->getPosition().y - p.steps[0].position.y) < 1.0f;
            EXPECT_TRUE(gateThere) << f;
            // Cuts the path number off the name: "path/g1_1.dat" becomes "path/g1_track.png". The
            // paths of one level share a single track picture, so it does not matter that the last
            // one sets the name.
            trackFile = f.substr(0, f.rfind('_')) + "_track.png";
        }
        // the track picture is solid under every step of every path: track and chain agree
        const eng::Image& pic = picture(trackFile);
        // The loops below compute texel positions for a 1280 x 720 picture, so the size must be
        // settled before the first read.
        ASSERT_EQ(pic.width, 1280);
        ASSERT_EQ(pic.height, 720);
        for (const std::string& f : r->lineFiles) {
            const PathData& p = path(f);
            for (std::size_t i = 0; i < p.steps.size(); i += 5) {
                int x = static_cast<int>(std::lround(p.steps[i].position.x));
                // Path coordinates run upwards and picture rows downwards: a step at y 600 is
                // looked up in row 120.
                int y = 720 - static_cast<int>(std::lround(p.steps[i].position.y));
                // An alpha of 250 out of 255 already counts as solid. Every fifth step is tested,
                // about 10 units apart.
                ASSERT_GE(pic.at(x, y).a, 250) << f << " step " << i << " has no track under it";
            }
        }
        // and clear well away from every path, where the backdrop shows
        int clear = 0, far = 0;
        // Samples a 24-unit grid of 30 rows and 54 columns, 1620 points, since each one is
        // measured against all steps of the level's paths.
        for (int y = 0; y < 720; y += 24)
            for (int x = 0; x < 1280; x += 24) {
                float nearest = 1e9f;
                for (const std::string& f : r->lineFiles)
                    for (const StepInfo& s : path(f).steps)
                        nearest = std::min(nearest, std::hypot(s.position.x - x, s.position.y - (720 - y)));
                // Points within 60 units of a path are not judged, because the track and its edge
                // may reach there. All others must be fully clear, so the two counters end up
                // equal.
                if (nearest > 60) {
                    ++far;
                    clear += pic.at(x, y).a == 0;
                }
            }
        EXPECT_EQ(clear, far) << "the track picture paints only along its paths";
        // Takes the layout out again, so that the scene does not fill up with one overlay after
        // another.
        root->removeFromParent();
    }
    EXPECT_GE(seen.size(), 40u);
}

TEST(LevelTexts, EveryTextTheScreensAskForIsThereInAllThreeLanguages) {
    swCsvLanguage* texts = tables().GetCsvLanguage();
    std::vector<int> ids = {3, 4, 5, 6, 7, 10, 71, 72, 73, 74, 81, 82, 83, 84, 85, 86, 87, 91, 92, 100};
    // Achievements name their texts by id, so a new row in that table is covered without a change
    // to the list above.
    for (const auto& [id, a] : tables().GetCsvAchievement()->GetAll()) {
        ids.push_back(a->titleTextId);
        ids.push_back(a->descTextId);
    }
    for (int id : ids) {
        // GetByID gives the whole record with its three columns, while getByID further down picks
        // one column by locale. The names differ in one letter's case.
        const csvLanguage_s* t = texts->GetByID(id);
        ASSERT_NE(t, nullptr) << "text " << id;
        EXPECT_FALSE(t->textDefault.empty()) << id;
        EXPECT_FALSE(t->textChineseCN.empty()) << id;
        EXPECT_FALSE(t->textChineseOther.empty()) << id;
    }
    // texts used as formats carry exactly the one placeholder their screen fills in
    auto placeholders = [](const std::string& s) {
        std::vector<std::string> out;
        // Takes two characters from each percent sign and goes on behind them, so "%%" counts as
        // one mark and would fail the comparison below. A lone sign at the end gives "%" and ends
        // the search.
        for (std::size_t i = s.find('%'); i != std::string::npos; i = s.find('%', i + 2)) out.push_back(s.substr(i, 2));
        return out;
    };
    std::map<int, std::string> formats = {{72, "%d"}, {100, "%s"}};
    for (const auto& [id, a] : tables().GetCsvAchievement()->GetAll()) formats[a->descTextId] = "%s";
    for (const auto& [id, mark] : formats) {
        const csvLanguage_s* t = texts->GetByID(id);
        ASSERT_NE(t, nullptr);
        // All three columns must carry the same mark, as the screen fills in its value without
        // regard to the language.
        for (const std::string* s : {&t->textDefault, &t->textChineseCN, &t->textChineseOther})
            EXPECT_EQ(placeholders(*s), std::vector<std::string>{mark}) << "text " << id << ": " << *s;
    }
    // an English device gets the default column, a Chinese one in CN the first, elsewhere the last
    texts->setLocaleSource([] { return false; }, [] { return std::string("US"); });
    EXPECT_EQ(texts->getByID(10), "Collect");
    // The first function tells whether the device speaks Chinese, the second gives its country.
    // The country matters once the first says true: CN gets the simplified text, TW the
    // traditional one.
    texts->setLocaleSource([] { return true; }, [] { return std::string("CN"); });
    EXPECT_EQ(texts->getByID(10), "领取");
    texts->setLocaleSource([] { return true; }, [] { return std::string("TW"); });
    EXPECT_EQ(texts->getByID(10), "領取");
}

TEST(LevelTexts, PlayerLevelsAndAchievementsArePlayable) {
    swCsvLevel* lv = tables().GetCsvLevel();
    // Starting from 0 makes level 1 ask for at least 1 point of experience.
    int previous = 0;
    for (int level = 1; level <= 20; ++level) {
        EXPECT_GT(lv->GetNeedExp(level), previous) << "level " << level << " needs more than the one before";
        EXPECT_GT(lv->GetRewardMoney(level), 0) << level;
        previous = lv->GetNeedExp(level);
    }
    std::map<int, int> lastTarget;
    for (const auto& [id, a] : tables().GetCsvAchievement()->GetAll()) {
        ASSERT_GE(a->targetType, 1);
        ASSERT_LE(a->targetType, 4);
        // A type seen for the first time starts at 0, so its first goal must be above zero. The
        // lookup also adds the type to the map, which the count at the end depends on. Goals of
        // different types may be mixed in the table; they have to rise within their own type.
        EXPECT_GT(a->targetNum, lastTarget[a->targetType]) << "achievement " << id << " repeats an easier goal";
        lastTarget[a->targetType] = a->targetNum;
        EXPECT_GT(a->rewardMoney, 0);
        EXPECT_FALSE(a->icon.empty());
        if (a->targetType == 2) {
            // A goal above 680 could not be reached, since there are no more levels to win.
            EXPECT_LE(a->targetNum, kLastLevel - kFirstLevel + 1) << "more levels than the game has";
        }
    }
    // Types were held to 1..4 above, so four entries mean that each type has at least one
    // achievement.
    EXPECT_EQ(lastTarget.size(), 4u) << "all four target types";
}

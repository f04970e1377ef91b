// The level designer refuses a bad design or table with a message that names it, and writes
// loadable path files, layouts and tables for a good one.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/chain/PathFile.h"

namespace fs = std::filesystem;

namespace {

// Reads the raw bytes with no newline translation, so embedded zeros in the path files survive. A
// file that cannot be opened comes back as an empty string, so a search in it finds nothing and
// the check that needed the text fails.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the parent folders first, because an output stream does not create them. The stream is a
// temporary that closes at the end of its statement, so the bytes are in the file before run()
// starts the designer.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// What one run of the designer leaves for a test to judge. The exit code stays -1 unless the
// command ended by itself, so a killed run cannot pass for a success; errors holds everything
// written to stderr.
struct DesignerResult {
    int exitCode = -1;
    std::string errors;
};

// A scratch project: one design list, a two-level campaign and the shipped table sources.
class DesignerRun {
public:
    // One folder per process: other checkouts may run these tests at the same time.
    explicit DesignerRun(const std::string& name)
        : dir_(fs::path(testing::TempDir()) / ("orbela_designer_" + name + "_" + std::to_string(getpid()))) {
        // Clears what an earlier run with the same name and process id may have left, then makes
        // the project folder before the copy, which creates only its last folder level.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "levels");
        // The copy takes the files directly inside assets/csv and not its subfolders. Tests damage
        // these copies, so the shipped tables stay as they are.
        fs::copy(fs::path(ORBELA_SOURCE_DIR) / "assets/csv", dir_ / "csv");
    }

    // list is JSON design objects joined by commas, and firstTwo is a JSON array of [level, design
    // name] pairs; both are pasted in unquoted. Each ramp has a single anchor at level 1. Two
    // levels with "xml_every" 2 give one level of each path format.
    void designs(const std::string& list, const std::string& firstTwo, int levels = 2, int pages = 1) {
        writeFile(dir_ / "levels/designs.json", "{\"designs\": [" + list + "]}");
        writeFile(dir_ / "levels/campaign.json",
                  R"({"first_id": 1001, "levels": )" + std::to_string(levels) + R"(, "pages": )" +
                      std::to_string(pages) + R"(, "xml_every": 2, "slot_every": 2, "recent": 4,
                      "introduce": )" + firstTwo + R"(,
                      "ramp": {"speed": [[1, 40]], "balls": [[1, 60]], "rollIn": [[1, 12]], "colours": [[1, 3]],
                               "specials": [[1, 2]], "weights": [[1, [1, 2, 3, 0, 0, 0, 0, 0, 0, 0]]]}})");
    }

    // Replaces the campaign written by designs().
    void campaign(const std::string& json) { writeFile(dir_ / "levels/campaign.json", json); }

    // The folder goes when the object does, so read every result while it is alive. Copying is
    // forbidden because the copy's destructor would delete the folder under the original.
    ~DesignerRun() { fs::remove_all(dir_); }
    DesignerRun(const DesignerRun&) = delete;
    DesignerRun& operator=(const DesignerRun&) = delete;

    // The working copy of a source table, which the designer reads. The finished tables are under
    // out()/csv instead.
    fs::path csv(const std::string& name) const { return dir_ / "csv" / name; }
    // Nothing here creates this folder. A file found in it was therefore written by the designer,
    // which is what the checks that no table exists rely on.
    fs::path out() const { return dir_ / "out"; }

    // Runs the designer through the shell and waits for it. Stdout is dropped and stderr goes to a
    // file that is read back afterwards. The single quotes keep paths with spaces in one piece,
    // and ORBELA_SOURCE_DIR must be a string literal because it is joined to its neighbours at
    // compile time.
    DesignerResult run() const {
        fs::path err = dir_ / "stderr.txt";
        std::string cmd = "python3 '" ORBELA_SOURCE_DIR "/tools/leveldesigner/leveldesigner.py' --levels '" +
                          (dir_ / "levels").string() + "' --csv '" + (dir_ / "csv").string() + "' --out '" +
                          out().string() + "' --work '" + (dir_ / "work").string() + "' > /dev/null 2> '" +
                          err.string() + "'";
        int status = std::system(cmd.c_str());
        DesignerResult r;
        // std::system returns a wait status, not the exit code: on Linux a script that exits with
        // 1 arrives as 256. The macros unpack it, and -1 stands for a command ended by a signal.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.errors = readFile(err);
        return r;
    }

private:
    fs::path dir_;
};

// A sound single-path design: a long bend around a shooter.
const char* kGood = R"({"name": "g1", "shooters": [[640, 180]],
  "paths": [{"turtle": {"start": [90, 600], "heading": 0, "segments": [["L", 1000], ["A", 120, -180], ["L", 900]]}}]})";

// The label only marks the case in a failure report. The message is a fragment looked for anywhere
// in stderr, so the wording around it may change freely.
struct BadCase {
    const char* label;
    const char* design;
    const char* message;
};

}  // namespace

// Each case puts one faulty design, named bad, beside the sound g1. A non-zero exit alone would
// prove little, since a missing interpreter gives one too, so the text must also name the design
// and its fault.
TEST(LevelDesigner, RefusesABadDesignNamingItAndTheFault) {
    // The numbers in a design lead to its message. The tight turn has radius 40 where 55 is the
    // least. The two close paths run level at y 600 and y 560, 40 apart where 56 is needed. The
    // path off the field climbs 200 from y 600 and reaches 800 in a window 720 high.
    const BadCase cases[] = {
        {"tight turn", R"({"name": "bad", "shooters": [[640, 200]],
           "paths": [{"turtle": {"start": [90, 600], "heading": 0, "segments": [["L", 1000], ["A", 40, -180], ["L", 900]]}}]})",
         "tighter than 55"},
        {"track over the shooter", R"({"name": "bad", "shooters": [[640, 560]],
           "paths": [{"turtle": {"start": [90, 600], "heading": 0, "segments": [["L", 1000], ["A", 120, -180], ["L", 900]]}}]})",
         "of shooter 1"},
        {"off the field", R"({"name": "bad", "shooters": [[640, 180]],
           "paths": [{"turtle": {"start": [90, 600], "heading": 90, "segments": [["L", 200], ["A", 120, -180], ["L", 900]]}}]})",
         "off the play field"},
        {"path runs beside itself", R"({"name": "bad", "shooters": [[640, 200]],
           "paths": [{"turtle": {"start": [90, 600], "heading": 0, "segments": [["L", 1000], ["A", 70, -180],
             ["L", 300], ["A", 60, -90], ["A", 60, 90], ["L", 300]]}}]})",
         "not under a bridge"},
        {"two paths too close", R"({"name": "bad", "shooters": [[640, 200]],
           "paths": [{"turtle": {"start": [90, 600], "heading": 0, "segments": [["L", 1100]]}},
                     {"turtle": {"start": [90, 560], "heading": 0, "segments": [["L", 1100]]}}]})",
         "closer than 56"},
        {"second shooter on the wrong half", R"({"name": "bad", "shooters": [[1000, 180], [300, 180]], "split": 1,
           "paths": [{"turtle": {"start": [90, 600], "heading": 0, "segments": [["L", 1000], ["A", 120, -180], ["L", 900]]}}]})",
         "split by x"},
        {"gate on another path", R"({"name": "bad", "shooters": [[900, 400]],
           "paths": [{"turtle": {"start": [90, 600], "heading": 0, "segments": [["L", 1100]]}},
                     {"turtle": {"start": [500, 540], "heading": 270, "segments": [["L", 300], ["A", 80, 90], ["L", 500]]}}]})",
         "buries step"},
        {"too short", R"({"name": "bad", "shooters": [[640, 200]],
           "paths": [{"turtle": {"start": [90, 600], "heading": 0, "segments": [["L", 600]]}}]})",
         "steps, outside"},
        // d15 as it first shipped: its upper shooter turned its muzzle and ball under the HUD.
        {"shooter under the HUD", R"({"name": "bad", "shooters": [[640, 80], [640, 575]], "split": 2,
           "paths": [{"serpentine": {"start": [110, 460], "heading": 0, "rows": 3, "length": 1050, "gap": 130,
                      "turn": "right"}, "tunnels": [[0.42, 0.5]]}]})",
         "shooter 2 at (640, 575) turns under the HUD"},
        // d50 as it first shipped: the same, and its gates hung over the window's side edges.
        {"lanes shooter under the HUD", R"({"name": "bad", "shooters": [[640, 110], [640, 610]], "split": 2,
           "paths": [{"turtle": {"start": [1220, 460], "heading": 180, "segments": [["A", 110, 30], ["A", 110, -60],
             ["A", 110, 60], ["A", 110, -60], ["A", 110, 60], ["A", 110, -60], ["A", 110, 60], ["A", 110, -60],
             ["A", 110, 60], ["A", 110, -60], ["A", 110, 30], ["L", 40]]}}, {"mirror_of": 0, "axis": "xy"}]})",
         "shooter 2 at (640, 610) turns under the HUD"},
        {"gate cut by the window's edge", R"({"name": "bad", "shooters": [[640, 180]],
           "paths": [{"turtle": {"start": [50, 600], "heading": 0, "segments": [["L", 1040], ["A", 120, -180], ["L", 900]]}}]})",
         "the gate of path bad_1 is cut by the window's edge"},
        {"end swirl under the HUD", R"({"name": "bad", "shooters": [[640, 255]],
           "paths": [{"turtle": {"start": [90, 150], "heading": 0, "segments": [["L", 1000], ["A", 120, 180], ["L", 400],
             ["A", 100, -90], ["L", 110]]}}]})",
         "the end swirl of path bad_1 is under the HUD"},
        {"gates on each other", R"({"name": "bad", "shooters": [[640, 360]],
           "paths": [{"turtle": {"start": [90, 420], "heading": 90, "segments": [["A", 180, -90], ["L", 760], ["A", 180, -90], ["L", 60]]}},
                     {"mirror_of": 0, "axis": "y"}]})",
         "the gates of paths bad_1 and bad_2 stand on each other"},
        {"gate over the next ring", R"({"name": "bad", "shooters": [[640, 340]],
           "paths": [{"spiral": {"center": [640, 340], "outer": [540, 250], "inner": [190, 120], "turns": 2.2,
                      "start": 90, "clockwise": true}}]})",
         "the gate of path bad_1 covers step"},
        {"tunnel over the end", R"({"name": "bad", "shooters": [[640, 180]],
           "paths": [{"turtle": {"start": [90, 600], "heading": 0, "segments": [["L", 1000], ["A", 120, -180], ["L", 900]]},
                      "tunnels": [[0.9, 0.999]]}]})",
         "covers the start or the end"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The same folder name serves every case. The object dies at the end of each pass and
        // takes its files along, so no output of one case can be seen by the next.
        DesignerRun d("bad");
        // The bad design is introduced at level 2 as well as listed, so the campaign refers to
        // both designs and neither name is unknown to it.
        d.designs(std::string(kGood) + "," + c.design, R"([[1, "g1"], [2, "bad"]])");
        DesignerResult r = d.run();
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.errors.find("design bad"), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << "exit " << r.exitCode << ": " << r.errors;
        // The sound design must not be blamed. This also guards the other cases: if g1 itself
        // broke a rule, its name would show up here.
        EXPECT_EQ(r.errors.find("design g1"), std::string::npos) << r.errors;
        // A refusal must come before the section table is written, or a failed build would leave a
        // table behind that looks finished.
        EXPECT_FALSE(fs::exists(d.out() / "csv/section.csv"));
    }
}

// Takes the shipped tables, breaks one of them by a text replacement and expects the designer to
// point at the spot. The design and campaign are sound, so the table is the only thing changed for
// the worse.
TEST(LevelDesigner, RefusesBrokenTablesNamingTheLine) {
    // Only the first place where from occurs is replaced by to, so from has to be long enough to
    // pick out the intended row.
    struct TableCase {
        const char* label;
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    };
    // The added comma turns a row of 5 fields into one of 6. An empty replacement that takes the
    // newline along removes the whole row. The newline in front of "5," ties the match to the
    // start of a row, so a row for 15 is not hit, and the added minus makes the next number
    // negative.
    const TableCase cases[] = {
        {"comma inside a text", "language.csv", "4,love_full,已满,Full,已滿", "4,love_full,已满,Full, really,已滿",
         "csv/language.csv line 4: 6 fields"},
        {"required text missing", "language.csv", "91,slot_spin,转动,Spin,轉動\n", "", "text 91 is missing"},
        {"format without its placeholder", "language.csv", "72,gift_gold,%d金币,%d gold,%d金幣",
         "72,gift_gold,%d金币,gold,%d金幣", "text 72"},
        {"player level without experience", "level.csv", "\n5,", "\n5,-", "csv/level.csv line 7"},
        {"achievement title not in the texts", "achievement.csv", "winlove.png,201,301",
         "winlove.png,999,301", "text 999 is not in csv/language.csv"},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.label);
        DesignerRun d("tables");
        d.designs(kGood, R"([[1, "g1"]])");
        std::string text = readFile(d.csv(c.file));
        std::size_t at = text.find(c.from);
        // Guards the replacement below, which would throw for a position of npos. It fails when a
        // shipped table has been edited so that the case's text is gone; the case then needs its
        // from and to brought up to date.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        writeFile(d.csv(c.file), text);
        DesignerResult r = d.run();
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << "exit " << r.exitCode << ": " << r.errors;
    }
}

// Here the design is sound and only the campaign's size is wrong, so the levels and pages
// arguments of designs() carry the fault.
TEST(LevelDesigner, RefusesACampaignWhoseLevelButtonsDoNotFitTheMap) {
    struct MapCase {
        const char* label;
        int levels, pages;
        const char* message;
    };
    // Forty levels on one page crowd the road until the buttons overlap. Two levels are few
    // enough, but 37 pages is one more than the 36 allowed.
    const MapCase cases[] = {
        {"too many levels for one page's road", 40, 1, "buttons on page 1 overlap"},
        {"more pages than map pictures", 2, 37, "campaign pages 37 outside 1..36"},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.label);
        DesignerRun d("map");
        d.designs(kGood, R"([[1, "g1"]])", c.levels, c.pages);
        DesignerResult r = d.run();
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << "exit " << r.exitCode << ": " << r.errors;
        EXPECT_FALSE(fs::exists(d.out() / "csv/section.csv"));
    }
}

// a second design that crosses itself
const char* kCrossing = R"({"name": "g2", "shooters": [[1000, 330]],
      "paths": [{"turtle": {"start": [72, 400], "heading": 0, "segments": [
        ["L", 428], ["A", 100, 270], ["L", 250], ["A", 90, 90], ["L", 300], ["A", 100, 90], ["L", 250]]}}]})";

// Checks a good run from three sides: both encodings of each path agree when read by the game's
// own readers, the crossing design yields a bridge, and the tables and pictures are there.
TEST(LevelDesigner, WritesPathsTheGameReadsAndTablesForEveryLevel) {
    DesignerRun d("good");
    // a second design that crosses itself, so one path file carries a bridge
    d.designs(std::string(kGood) + ", " + kCrossing, R"([[1, "g1"], [2, "g2"]])");
    DesignerResult r = d.run();
    ASSERT_EQ(r.exitCode, 0) << r.errors;

    // A path file is named after its design and the path's number counted from 1, so g1_1 is the
    // first path of g1.
    for (const char* stem : {"g1_1", "g2_1"}) {
        SCOPED_TRACE(stem);
        std::string bin = readFile(d.out() / "path" / (std::string(stem) + ".dat"));
        // Declared inside the loop so that both start empty for each stem and no steps carry over
        // from the previous file.
        PathData fromBinary, fromXml;
        std::string error;
        ASSERT_TRUE(readPathBinary(reinterpret_cast<const uint8_t*>(bin.data()), bin.size(), fromBinary, error)) << error;
        ASSERT_TRUE(readPathXml(readFile(d.out() / "path" / (std::string(stem) + ".xml")), fromXml, error)) << error;
        // Two empty lists would agree with each other, so the length is checked first. The equal
        // sizes asserted next keep the indexing in the loop within both lists.
        ASSERT_GT(fromBinary.steps.size(), 500u);
        ASSERT_EQ(fromBinary.steps.size(), fromXml.steps.size());
        for (std::size_t i = 0; i < fromBinary.steps.size(); ++i) {
            // Exact equality, without a tolerance: a level may read either format, and both must
            // put a ball in the same place at each step.
            ASSERT_EQ(fromBinary.steps[i].position, fromXml.steps[i].position) << "step " << i;
            ASSERT_EQ(fromBinary.steps[i].rotation, fromXml.steps[i].rotation) << "step " << i;
        }
        ASSERT_EQ(fromBinary.overlaps.size(), fromXml.overlaps.size());
        for (std::size_t k = 0; k < fromBinary.overlaps.size(); ++k) {
            EXPECT_EQ(fromBinary.overlaps[k].file, fromXml.overlaps[k].file);
            EXPECT_EQ(fromBinary.overlaps[k].position, fromXml.overlaps[k].position);
            EXPECT_EQ(fromBinary.overlaps[k].coveredSteps, fromXml.overlaps[k].coveredSteps);
            // An overlap names its picture relative to the output root, so the picture must exist
            // there.
            EXPECT_TRUE(fs::exists(d.out() / fromBinary.overlaps[k].file)) << fromBinary.overlaps[k].file;
        }
    }
    // The loop above would also pass with no overlaps in either file, so the bridge is counted
    // separately here.
    std::string bridge = readFile(d.out() / "path/g2_1.dat");
    PathData g2;
    std::string error;
    ASSERT_TRUE(readPathBinary(reinterpret_cast<const uint8_t*>(bridge.data()), bridge.size(), g2, error));
    // The first straight runs from x 72 to x 500 at y 400. The 270 degree curl of radius 100 ends
    // at (400, 500) heading back towards it, and the next 250 units cross it at (400, 400). The
    // rest of the path stays clear of that straight.
    EXPECT_EQ(g2.overlaps.size(), 1u) << "the curl crosses itself once";

    std::string section = readFile(d.out() / "csv/section.csv");
    // The newline in front ties the match to the start of a row, so the id cannot be found in the
    // middle of another number.
    EXPECT_NE(section.find("\n1001,1,"), std::string::npos);
    EXPECT_NE(section.find("path/g2_1.xml"), std::string::npos) << "every second level reads the property list";
    for (const char* f : {"csv/level.csv", "csv/achievement.csv", "csv/language.csv", "Ui/overlay_g1.csb",
                          "Ui/overlay_g2.csb", "path/g1_track.png", "path/g2_gate1.png"})
        EXPECT_TRUE(fs::exists(d.out() / f)) << f;
}

namespace {
// Data rows of a section table: fields by column.
std::vector<std::vector<std::string>> sectionRows(const std::string& text) {
    // Splits on each newline and comma, with no quoting. An empty field is kept, even after a
    // trailing comma, so the column numbers used by the tests do not shift.
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    int line = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text and still counts as a row.
        if (end == std::string::npos) end = text.size();
        // The first two lines are headings, so rows[0] is the third line of the file and holds
        // level 1.
        if (++line > 2) {
            std::vector<std::string> f;
            std::size_t a = start;
            while (true) {
                std::size_t b = text.find(',', a);
                // The search runs over the whole text and can find a comma in a later line. In
                // "a,b\nc,d" the search from b finds position 5, past the line's end at 3, so it
                // is cut back to 3 and the field is "b".
                if (b == std::string::npos || b > end) b = end;
                f.push_back(text.substr(a, b - a));
                if (b == end) break;
                a = b + 1;
            }
            rows.push_back(f);
        }
        start = end + 1;
    }
    return rows;
}

// Builds a ten-level campaign. extra is pasted just before the closing brace, so it must be empty
// or begin with a comma. Colours rise from 3 at level 1 to 4 at level 10 while the other ramps
// stay flat. The 100 in "xml_every" and "slot_every" lies beyond the last level.
std::string tenLevels(const std::string& extra, const std::string& introduce = R"([[1, "g1"]])") {
    return R"({"first_id": 1001, "levels": 10, "pages": 1, "xml_every": 100, "slot_every": 100, "recent": 4,
               "introduce": )" + introduce + R"(,
               "ramp": {"speed": [[1, 40]], "balls": [[1, 100]], "rollIn": [[1, 12]], "colours": [[1, 3], [10, 4]],
                        "specials": [[1, 2]], "weights": [[1, [1, 2, 3, 0, 0, 0, 0, 0, 0, 0]]]})" +
           extra + "}";
}
}  // namespace

// Rests, a design's ease, a colour blended in and one level's own colours shape the table as the
// campaign says; an ease for a design the campaign does not know, or colours no level can have, stop
// the build.
TEST(LevelDesigner, CampaignKnobsShapeTheTable) {
    DesignerRun plain("knobs_plain");
    plain.designs(kGood, R"([[1, "g1"]])");
    // Must follow designs(), which writes a two-level campaign to the same file.
    plain.campaign(tenLevels(""));
    ASSERT_EQ(plain.run().exitCode, 0);
    const auto base = sectionRows(readFile(plain.out() / "csv/section.csv"));

    DesignerRun tuned("knobs_tuned");
    tuned.designs(kGood, R"([[1, "g1"]])");
    tuned.campaign(tenLevels(R"(, "rest": {"every": 5, "speed": 0.5, "balls": 0.6}, "designEase": {"g1": 0.8},
                                  "colourBlend": true, "levelColours": {"3": 6})"));
    DesignerResult r = tuned.run();
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto rows = sectionRows(readFile(tuned.out() / "csv/section.csv"));
    ASSERT_EQ(rows.size(), 10u);
    ASSERT_EQ(base.size(), 10u);
    // Columns of the section table counted from 0, as sectionRows() returns them. A column added
    // further left in the table moves these numbers.
    const int kBalls = 8, kSpeed = 10, kColours = 22;
    auto num = [](const std::vector<std::string>& row, int col) { return std::stod(row[static_cast<std::size_t>(col)]); };
    int blended = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        // Row i is level i + 1, so with a rest every 5 levels the rests are levels 5 and 10.
        const bool rest = (i + 1) % 5 == 0;
        // flat ramps: only the rest and the ease move speed and balls
        EXPECT_NEAR(num(rows[i], kSpeed), num(base[0], kSpeed) * 0.8 * (rest ? 0.5 : 1.0), 0.11);
        // The ramp gives 100 balls. The design's ease of 0.8 makes that 80, and on a rest the
        // factor 0.6 brings it down to 48, so the two factors multiply.
        EXPECT_NEAR(num(rows[i], kBalls), std::round(100 * 0.8 * (rest ? 0.6 : 1.0)), 0.5);
        // The plain campaign sets no rest, yet levels 5 and 10 still run at 0.88 of level 1's
        // speed. Level 1 is no rest, so its row can serve as the base.
        EXPECT_NEAR(num(base[i], kSpeed), num(base[0], kSpeed) * (rest ? 0.88 : 1.0), 0.11) << "the old rest by default";
        const int colours = static_cast<int>(num(rows[i], kColours));
        EXPECT_EQ(num(base[i], kColours), i + 1 == 10 ? 4 : 3) << "no blend by default";
        if (i + 1 == 3) {
            EXPECT_EQ(colours, 6) << "the level's own colours, whatever the ramp says";
            continue;
        }
        // This reaches level 5 alone. Level 10 is a rest too, but it is the anchor where four
        // colours are due.
        if (rest && i + 1 < 10) {
            EXPECT_EQ(colours, 3) << "a rest never has the colour still coming in";
        }
        if (colours == 4 && i + 1 < 10) ++blended;
    }
    EXPECT_EQ(num(rows[9], kColours), 4);
    EXPECT_GE(blended, 2) << "some levels before the anchor already have the fourth colour";
    // Seven levels could be counted: 1, 2, 4, 6, 7, 8 and 9. At least two must have the fourth
    // colour early and at least one must not, which asks for a mixture without fixing which levels
    // get it.
    EXPECT_LE(blended, 6);

    DesignerRun unknown("knobs_unknown");
    unknown.designs(kGood, R"([[1, "g1"]])");
    unknown.campaign(tenLevels(R"(, "designEase": {"g9": 0.8})"));
    r = unknown.run();
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.errors.find("eases unknown design g9"), std::string::npos) << r.errors;

    // The values lie just outside the limits: 8 and 1 around the range 2 to 7, and level 11 in a
    // campaign of ten.
    const struct {
        const char* colours;
        const char* error;
    } badColours[] = {
        {R"({"3": 8})", "gives level 3 8 colours (2 to 7)"},
        {R"({"3": 1})", "gives level 3 1 colours (2 to 7)"},
        {R"({"11": 5})", "sets the colours of level 11 outside 1..10"},
    };
    for (const auto& c : badColours) {
        SCOPED_TRACE(c.colours);
        DesignerRun bad("knobs_colours");
        bad.designs(kGood, R"([[1, "g1"]])");
        // The std::string around the first literal is needed because two character pointers cannot
        // be added.
        bad.campaign(tenLevels(std::string(R"(, "levelColours": )") + c.colours));
        r = bad.run();
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
    }
}

// A level whose design cannot be as hard as its neighbours plays another one the campaign has
// introduced; a design's first level, an unknown design or one not yet introduced stop the build.
TEST(LevelDesigner, ALevelsOwnDesignReplacesTheRevisitedOne) {
    const std::string two = std::string(kGood) + ", " + kCrossing;
    const std::string intro = R"([[1, "g1"], [2, "g2"]])";
    // Fixes the introduction list, so the runs differ only in the extra text.
    auto tenLevelsOf = [&](const std::string& extra) { return tenLevels(extra, intro); };
    const int kLines = 4, kDesign = 7, kColours = 22;
    DesignerRun plain("own_design_plain");
    plain.designs(two, R"([[1, "g1"], [2, "g2"]])");
    plain.campaign(tenLevelsOf(""));
    DesignerResult r = plain.run();
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto base = sectionRows(readFile(plain.out() / "csv/section.csv"));
    ASSERT_EQ(base.size(), 10u);
    // The premise of the test: if level 6 already played g1, the override below would change
    // nothing and prove nothing.
    ASSERT_EQ(base[5][kDesign], "g2") << "level 6 revisits g2 unless told otherwise";

    DesignerRun own("own_design");
    own.designs(two, R"([[1, "g1"], [2, "g2"]])");
    own.campaign(tenLevelsOf(R"(, "levelDesign": {"6": "g1"})"));
    r = own.run();
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto rows = sectionRows(readFile(own.out() / "csv/section.csv"));
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[5][kDesign], "g1");
    // The path file must change together with the design name, or the level would show one design
    // and roll its balls along another. It is a .dat because "xml_every" is 100 here.
    EXPECT_EQ(rows[5][kLines], "path/g1_1.dat");
    EXPECT_EQ(rows[5][kColours], base[5][kColours]) << "the level keeps its place on the ramp";
    // The override may not reach backwards: levels 1 to 5 must match the plain run in every field.
    // Levels 7 to 10 are not compared.
    for (int i : {0, 1, 2, 3, 4}) EXPECT_EQ(rows[static_cast<std::size_t>(i)], base[static_cast<std::size_t>(i)]);

    // Level 2 is where g2 is introduced, g9 is in no design list, and level 12 lies past the tenth
    // and last.
    const struct {
        const char* design;
        const char* error;
    } bad[] = {
        {R"({"2": "g1"})", "level 2 is the first of design g2; it cannot play another"},
        {R"({"6": "g9"})", "campaign gives level 6 unknown design g9"},
        {R"({"12": "g1"})", "campaign gives level 12 outside 1..10 a design"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.design);
        DesignerRun refused("own_design_bad");
        refused.designs(two, R"([[1, "g1"], [2, "g2"]])");
        refused.campaign(tenLevelsOf(std::string(R"(, "levelDesign": )") + c.design));
        r = refused.run();
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
    }
}

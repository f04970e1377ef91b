/*
 * Loads whole tables from in-memory text through CsvFiles and checks the typed records, the
 * refusal of bad rows and the lookups of the section, level, achievement and language tables, then
 * tests the string helpers directly. Section tests start from one good row made by sectionRow and
 * override single cells by index. The larger refusal tests write numbered rows into one file, load
 * once and walk the same case list again to pair refusals with log lines, so ids and message order
 * have to advance together. A LogCapture has to exist before load() to catch its messages.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "CsvFixture.h"
#include "game/data/StringUtils.h"

namespace {

// One section row; columns named by index so a case changes only what it tests.
std::string sectionRow(std::map<int, std::string> overrides) {
    // Indexes count from 0: id is 0, ballCount 8, speed 10, the ten weights 12 to 21, colorCount
    // 22, the split 24, slot 25 and eventName 26. The weights default to 11 through 20, all
    // different, so a column read out of place shows up.
    std::vector<std::string> cols = {"1001", "1", "btn.png", "10|20", "a.dat|b.xml", "100|50|900|50",
                                     "temp/pass1_bk.jpg", "res", "60", "12", "1.5", "3",
                                     "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
                                     "5", "Ui/lap1.csb|", "1", "1", "level_1"};
    // An index has to lie between 0 and 26; the write is not bounds-checked.
    for (const auto& [col, value] : overrides) cols[static_cast<std::size_t>(col)] = value;
    std::string row;
    for (std::size_t i = 0; i < cols.size(); ++i) row += (i ? "," : "") + cols[i];
    return row + "\n";
}

TEST(SectionTable, ReadsEveryColumnInOrder) {
    CsvFiles fs;
    fs.files["csv/section.csv"] = "h\nh\n" + sectionRow({});
    auto mgr = fs.load();
    const csvSection_s* s = mgr->GetCsvSection()->GetByID(1001);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->page, 1);
    EXPECT_EQ(s->buttonImage, "btn.png");
    EXPECT_EQ(s->buttonPos, (std::vector<float>{10, 20}));
    EXPECT_EQ(s->lineFiles, (std::vector<std::string>{"a.dat", "b.xml"}));
    EXPECT_EQ(s->emitterPos, (std::vector<float>{100, 50, 900, 50}));
    EXPECT_EQ(s->background, "temp/pass1_bk.jpg");
    EXPECT_EQ(s->reservedText, "res");
    EXPECT_EQ(s->ballCount, 60);
    EXPECT_EQ(s->rollInCount, 12);
    EXPECT_FLOAT_EQ(s->speed, 1.5f);
    EXPECT_EQ(s->specialCount, 3);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s->weights[static_cast<std::size_t>(i)], 11 + i);
    EXPECT_EQ(s->colorCount, 5);
    // The bar at the end of "Ui/lap1.csb|" leaves an empty second piece, which is kept here; an
    // empty piece in lineFiles refuses the level instead.
    EXPECT_EQ(s->overlayLayouts, (std::vector<std::string>{"Ui/lap1.csb", ""}));
    EXPECT_EQ(s->emitterSplit, 1);
    EXPECT_EQ(s->slot, 1);
    EXPECT_EQ(s->eventName, "level_1");
    EXPECT_EQ(mgr->GetCsvSection()->GetSlot(1001), 1);
    EXPECT_EQ(mgr->GetCsvSection()->GetSlot(1002), 0);
    EXPECT_EQ(mgr->GetCsvSection()->GetByID(1002), nullptr);
}

TEST(SectionTable, SpecialCountTruncatesTowardZero) {
    // "-0.5" becomes 0 and the row stays, whereas -1.5 is refused in a later test. An empty cell
    // and "2x" read as 0 and 2 and do not cost the level.
    const std::pair<const char*, int> cases[] = {
        {"3.9", 3}, {"-0.5", 0}, {"0.99", 0}, {"7", 7}, {"2x", 2}, {"", 0}, {"1999.9", 1999},
    };
    std::string rows = "h\nh\n";
    int id = 2000;
    // Column 11 holds specialCount. The ids run from 2000 in case order, and the loop below
    // restarts there to find the same rows.
    for (const auto& [cell, expected] : cases) rows += sectionRow({{0, std::to_string(id++)}, {11, cell}});
    CsvFiles fs;
    fs.files["csv/section.csv"] = rows;
    auto mgr = fs.load();
    id = 2000;
    for (const auto& [cell, expected] : cases) {
        const csvSection_s* s = mgr->GetCsvSection()->GetByID(id++);
        ASSERT_NE(s, nullptr) << cell;
        EXPECT_EQ(s->specialCount, expected) << cell;
    }
}

TEST(SectionTable, GetProGivesTheFirstSevenWeightsOnly) {
    CsvFiles fs;
    // Columns 12, 18 and 19 are weights 1, 7 and 8. Weight 8 is set to 77 so that a 0 for type 8
    // shows a limit and not a zero cell.
    fs.files["csv/section.csv"] = "h\nh\n" + sectionRow({{12, "4"}, {18, "9"}, {19, "77"}});
    auto mgr = fs.load();
    const csvSection_s* s = mgr->GetCsvSection()->GetByID(1001);
    ASSERT_NE(s, nullptr);
    // Type t from 1 to 7 reads column 11 + t: type 2 gives the default 12 from column 13, type 6
    // the 16 from column 17. The types tried outside that range answer 0.
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {1, 4}, {2, 12}, {6, 16}, {7, 9}, {8, 0}, {11, 0}};
    for (const auto& [type, weight] : cases) EXPECT_EQ(s->getPro(type), weight) << "type " << type;
}

// Every number of a level keeps its meaning, or the level is refused with one line naming the
// level, the column and the value, and the rows after it still read.
TEST(SectionTable, NumbersOutsideTheirMeaningRefuseTheLevelWithOneLine) {
    // column is a 0-based cell index; the log counts columns from 1, so speed at 10 is reported as
    // column 11.
    struct Case {
        int column;
        const char* cell;
        const char* columnName;
    };
    // Some cells break the number itself (nan, inf), others a range, the count of numbers in a
    // list or the need for non-empty pieces. The rest of the row keeps its good defaults, so the
    // refusal comes from the tested cell.
    const Case cases[] = {
        {10, "nan", "speed"},           {10, "inf", "speed"},         {10, "-inf", "speed"},
        {10, "1e30", "speed"},          {10, "0", "speed"},           {10, "-30", "speed"},
        {10, "401", "speed"},           {10, "", "speed"},            {8, "-5", "ballCount"},
        {8, "0", "ballCount"},          {8, "2000000000", "ballCount"}, {9, "99999", "rollInCount"},
        {9, "-1", "rollInCount"},       {11, "-1.5", "specialCount"}, {11, "1e30", "specialCount"},
        {11, "nan", "specialCount"},    {22, "99", "colorCount"},     {22, "0", "colorCount"},
        {22, "8", "colorCount"},        {12, "-4", "weight1"},        {15, "5000", "weight4"},
        {13, "2147483647", "weight2"}, {12, "-2147483648", "weight1"},
        {5, "1e30|100", "emitterPos"},  {5, "100|-1", "emitterPos"},  {5, "1281|100", "emitterPos"},
        {5, "100|721", "emitterPos"},   {5, "nan|100", "emitterPos"}, {5, "100", "emitterPos"},
        {5, "1|2|3|4|5|6", "emitterPos"}, {5, "", "emitterPos"},     {3, "42", "buttonPos"},
        {3, "inf|3", "buttonPos"},      {4, "", "lineFiles"},         {4, "a.dat||b.dat", "lineFiles"},
        {22, "1", "colorCount"},        {25, "-2", "slot"},
        {1, "-1", "page"},              {0, "0", "id"},               {0, "-1001", "id"},
    };
    std::string rows = "h\nh\n";
    int id = 3000;
    for (const auto& c : cases) {
        std::map<int, std::string> cells{{0, std::to_string(id++)}};
        // For a case on column 0 this replaces the numbered id. The counter has moved on all the
        // same, so case i still stands for id 3000 + i in the loop below.
        cells[c.column] = c.cell;
        rows += sectionRow(cells);
    }
    rows += sectionRow({{0, "4000"}});
    CsvFiles fs;
    fs.files["csv/section.csv"] = rows;
    LogCapture log;
    auto mgr = fs.load();
    for (const auto& [kept, r] : mgr->GetCsvSection()->GetAll()) EXPECT_EQ(kept, 4000) << "only the good level is kept";
    EXPECT_NE(mgr->GetCsvSection()->GetByID(4000), nullptr) << "a bad level does not stop the table";
    auto skipped = log.containing("row skipped");
    // One message per case in file order, so skipped[i] belongs to cases[i]. A missing or extra
    // line would shift the pairs, so the test stops here.
    ASSERT_EQ(skipped.size(), std::size(cases));
    id = 3000;
    int line = 3;
    for (std::size_t i = 0; i < std::size(cases); ++i, ++id, ++line) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.columnName) + " \"" + c.cell + "\"");
        EXPECT_EQ(mgr->GetCsvSection()->GetByID(id), nullptr);
        const std::string& said = skipped[i];
        EXPECT_NE(said.find("csv/section.csv line " + std::to_string(line) + ":"), std::string::npos) << said;
        // A bad id is named by its own cell, "level 0" or "level -1001", since the numbered id was
        // not written to that row.
        const std::string level = c.column == 0 ? std::string("level ") + c.cell : "level " + std::to_string(id);
        EXPECT_NE(said.find(level), std::string::npos) << said;
        EXPECT_NE(said.find("column " + std::to_string(c.column + 1) + " (" + c.columnName + ") \"" + c.cell + "\""),
                  std::string::npos)
            << said;
    }
}

// What a level may be: a chain needs one positive weight among the ten and two colours to alternate;
// everything else plays, however unusual (runs of one length only, weights only for long runs, any
// split value, which leaves every touch to the first shooter).
TEST(SectionTable, LevelsThatPlayAreKeptAndLevelsThatCannotAreRefused) {
    const std::string none = "0,0,0,0,0,0,0,0,0,0";
    // refusedColumn counts from 1 as the log does: 13 is the first weight, 23 colorCount. When the
    // ten weights are all zero, the message names the first of them.
    struct Case {
        const char* what;
        std::string weights;  // the ten weights, or empty for the row's own
        const char* colours;
        const char* split;
        int refusedColumn;  // 0: kept
        const char* rule;
    };
    const Case cases[] = {
        {"every run 3 balls, two colours", "0,0,5,0,0,0,0,0,0,0", "2", "1", 0, ""},
        {"runs of 1 and 10, two colours", "1,0,0,0,0,0,0,0,0,1", "2", "1", 0, ""},
        {"weights only on runs of 8 to 10", "0,0,0,0,0,0,0,2,3,4", "3", "2", 0, ""},
        {"only the last weight", "0,0,0,0,0,0,0,0,0,1", "7", "1", 0, ""},
        {"split 3: the first shooter", "", "5", "3", 0, ""},
        {"split 0 with two shooters", "", "5", "0", 0, ""},
        {"split -1", "", "5", "-1", 0, ""},
        {"split 1000", "", "5", "1000", 0, ""},
        {"no positive weight", none, "4", "1", 13, "no weight is positive"},
        {"one colour", "1,1,1,0,0,0,0,0,0,0", "1", "1", 23, "from 2 to 7 colours"},
        {"no colour", "1,1,1,0,0,0,0,0,0,0", "0", "1", 23, "from 2 to 7 colours"},
        {"an eighth colour", "1,1,1,0,0,0,0,0,0,0", "8", "1", 23, "from 2 to 7 colours"},
    };
    std::string rows = "h\nh\n";
    int id = 3000;
    for (const Case& c : cases) {
        std::map<int, std::string> cells{{0, std::to_string(id++)}, {22, c.colours}, {24, c.split}};
        // An empty string leaves the row's weights at their defaults, 11 to 20.
        if (!c.weights.empty()) {
            std::vector<std::string> w;
            StringToStringVec(c.weights, ',', w);
            // The text must hold ten pieces, as w[k] is read up to k = 9; they go to cells 12 to
            // 21.
            for (std::size_t k = 0; k < 10; ++k) cells[12 + static_cast<int>(k)] = w[k];
        }
        rows += sectionRow(cells);
    }
    CsvFiles fs;
    fs.files["csv/section.csv"] = rows;
    LogCapture log;
    auto mgr = fs.load();
    const auto skipped = log.containing("row skipped");
    // Counts the refusals seen so far and serves as the index of the next message, since kept rows
    // log none.
    std::size_t refused = 0;
    id = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const csvSection_s* r = mgr->GetCsvSection()->GetByID(id++);
        if (c.refusedColumn == 0) {
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->colorCount, std::stoi(c.colours));
            EXPECT_EQ(r->emitterSplit, std::stoi(c.split));
            continue;
        }
        EXPECT_EQ(r, nullptr);
        // Stops before skipped is read past its end if a refusal went unlogged.
        ASSERT_LT(refused, skipped.size());
        const std::string& said = skipped[refused++];
        EXPECT_NE(said.find("level " + std::to_string(id - 1) + " column " + std::to_string(c.refusedColumn)),
                  std::string::npos) << said;
        EXPECT_NE(said.find(c.rule), std::string::npos) << said;
    }
    EXPECT_EQ(skipped.size(), refused) << "only the levels that cannot play are refused";
}

TEST(Tables, BadRowsOfTheOtherTablesAreRefusedWithTheirLine) {
    CsvFiles fs;
    fs.files["csv/level.csv"] = "h\nh\n1,100,10\n2,0,10\n3,100,-1\n0,100,10\n4,400,40\n";
    fs.files["csv/achievement.csv"] = "h\nh\n1,9,5,100,a.png,3,10\n2,1,0,100,a.png,3,10\n3,1,5,-1,a.png,3,10\n4,1,5,100,a.png,3,10\n";
    fs.files["csv/language.csv"] = "h\nh\n-3,n,a,b,c\n4,n,a,b,c\n";
    LogCapture log;
    auto mgr = fs.load();
    std::vector<int> levels, achievements;
    for (const auto& [id, r] : mgr->GetCsvLevel()->GetAll()) levels.push_back(id);
    for (const auto& [id, r] : mgr->GetCsvAchievement()->GetAll()) achievements.push_back(id);
    EXPECT_EQ(levels, (std::vector<int>{1, 4}));
    EXPECT_EQ(achievements, (std::vector<int>{4}));
    EXPECT_EQ(mgr->GetCsvLanguage()->GetAll().size(), 1u);
    // Order matters: messages are compared by position, with the achievement table first, then
    // language, then level.
    const char* const expected[] = {
        "csv/achievement.csv line 3: achievement 1 targetType \"9\"",
        "csv/achievement.csv line 4: achievement 2 targetNum \"0\"",
        "csv/achievement.csv line 5: achievement 3 rewardMoney \"-1\"",
        "csv/language.csv line 3: text id \"-3\"",
        "csv/level.csv line 4: player level 2 needExp \"0\"",
        "csv/level.csv line 5: player level 3 rewardMoney \"-1\"",
        "csv/level.csv line 6: player level \"0\"",
    };
    // csv/section.csv is not in the map, so its failed open is logged as well; this filter keeps
    // that line out.
    auto skipped = log.containing("row skipped");
    ASSERT_EQ(skipped.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NE(skipped[i].find(expected[i]), std::string::npos) << skipped[i];
}

TEST(Tables, NoiseGivesAFewLinesAndOneForTheRest) {
    std::string noise = "h\nh\n";
    for (int i = 0; i < 300; ++i) noise += "\x01\x02garbage\n";
    CsvFiles fs;
    fs.files["csv/level.csv"] = noise;
    LogCapture log;
    auto mgr = fs.load();
    EXPECT_TRUE(mgr->GetCsvLevel()->GetAll().empty());
    auto level = log.containing("csv/level.csv");
    // The first 100 refusals get a line of their own and the other 300 - 100 = 200 share one,
    // which makes 101.
    EXPECT_EQ(level.size(), 101u);
    EXPECT_NE(level.back().find("200 more rows skipped"), std::string::npos) << level.back();
}

// A line of 10 MB is one line of the log, not one for every kilobyte of it; the rows after it read.
TEST(Tables, AnOverLongLineIsReportedOnce) {
    CsvFiles fs;
    fs.files["csv/level.csv"] = "h\nh\n1,100,10\n" + std::string(10u << 20, 'x') + "\n4,400,40\n";
    LogCapture log;
    auto mgr = fs.load();
    std::vector<int> levels;
    for (const auto& [id, r] : mgr->GetCsvLevel()->GetAll()) levels.push_back(id);
    // The long line is read in pieces with a single field, too short for a record; row 4 as the
    // last id shows that reading went on past them.
    EXPECT_EQ(levels.front(), 1);
    EXPECT_EQ(levels.back(), 4);
    auto level = log.containing("csv/level.csv");
    ASSERT_EQ(level.size(), 1u);
    EXPECT_NE(level[0].find("line 4 is 10485760 bytes"), std::string::npos) << level[0];

    // A file of many such lines names the first hundred and counts the rest in one.
    std::string many = "h\nh\n";
    for (int i = 0; i < 150; ++i) many += std::string(3000, 'x') + "\n";
    fs.files["csv/level.csv"] = many;
    LogCapture again;
    fs.load();
    auto lines = again.containing("csv/level.csv");
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_NE(lines.back().find("50 more over-long lines"), std::string::npos) << lines.back();
}

TEST(Tables, DuplicateIdKeepsTheFirstRow) {
    CsvFiles fs;
    fs.files["csv/section.csv"] = "h\nh\n" + sectionRow({{1, "3"}}) + sectionRow({{1, "4"}});
    fs.files["csv/level.csv"] = "h\nh\n1,100,10\n1,999,99\n";
    fs.files["csv/achievement.csv"] = "h\nh\n5,1,10,50,a.png,3,10\n5,2,20,60,b.png,4,11\n";
    fs.files["csv/language.csv"] = "h\nh\n9,first,a,b,c\n9,second,d,e,f\n";
    LogCapture log;
    auto mgr = fs.load();
    EXPECT_EQ(mgr->GetCsvSection()->GetByID(1001)->page, 3);
    EXPECT_EQ(mgr->GetCsvSection()->GetAll().size(), 1u);
    EXPECT_EQ(mgr->GetCsvLevel()->GetNeedExp(1), 100);
    EXPECT_EQ(mgr->GetCsvAchievement()->GetByID(5)->icon, "a.png");
    EXPECT_EQ(mgr->GetCsvLanguage()->GetByID(9)->name, "first");
    // One line for each duplicate, naming the file, the line and the id.
    const char* const expected[] = {
        "csv/section.csv line 4: level 1001 is in the table already",
        "csv/achievement.csv line 4: id 5 is in the table already",
        "csv/language.csv line 4: id 9 is in the table already",
        "csv/level.csv line 4: id 1 is in the table already",
    };
    // All four files are present and otherwise good, so the duplicate messages are the whole log.
    // Their order is left free, unlike in the bad-row test.
    ASSERT_EQ(log.lines.size(), std::size(expected));
    for (const char* line : expected) EXPECT_EQ(log.containing(line).size(), 1u) << line;
}

// A removed level is gone from every answer, and its id can be taken again; the others stay.
TEST(Tables, ARemovedLevelLeavesOnlyItsOwnRecord) {
    CsvFiles fs;
    fs.files["csv/section.csv"] = "h\nh\n" + sectionRow({{0, "1001"}, {1, "3"}}) + sectionRow({{0, "1002"}, {1, "4"}});
    auto mgr = fs.load();
    swCsvSection* table = mgr->GetCsvSection();
    ASSERT_EQ(table->GetAll().size(), 2u);
    EXPECT_TRUE(table->Remove(1001));
    EXPECT_FALSE(table->Remove(1001)) << "nothing left to remove";
    EXPECT_FALSE(table->Remove(4711));
    EXPECT_EQ(table->GetByID(1001), nullptr);
    ASSERT_EQ(table->GetAll().size(), 1u);
    EXPECT_EQ(table->GetAll().begin()->first, 1002);
    EXPECT_EQ(table->GetByID(1002)->page, 4);
    std::string row = sectionRow({{0, "1001"}, {1, "5"}});
    row.pop_back();  // the line end
    std::vector<std::string> again;
    // SetData takes ready-split cells, so the row is cut at its commas here. With no comma left,
    // find gives npos, substr takes the rest, and the loop breaks before npos + 1 could wrap to 0
    // and start over.
    for (std::size_t from = 0;;) {
        const std::size_t comma = row.find(',', from);
        again.push_back(row.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    // Had the id still been taken, the first record would have stayed, as with duplicates, and
    // page would be 3.
    EXPECT_TRUE(table->SetData(again));
    EXPECT_EQ(table->GetByID(1001)->page, 5);
}

TEST(AchievementTable, ReadsColumnsAndAnswersZeroForMissingIds) {
    CsvFiles fs;
    // Id 3 is written before id 1, so the order check at the end shows GetAll going by id and not
    // by file order.
    fs.files["csv/achievement.csv"] = "h\nh\n3,2,1000000,150,ach_icon.png,31,32\n1,1,7,20,x.png,11,12\n";
    auto mgr = fs.load();
    const auto* table = mgr->GetCsvAchievement();
    const csvAchievement_s* a = table->GetByID(3);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->targetType, 2);
    EXPECT_EQ(a->targetNum, 1000000);
    EXPECT_EQ(a->rewardMoney, 150);
    EXPECT_EQ(a->icon, "ach_icon.png");
    EXPECT_EQ(a->titleTextId, 31);
    EXPECT_EQ(a->descTextId, 32);
    EXPECT_EQ(table->GetTargetType(3), 2);
    EXPECT_EQ(table->GetTargetNum(3), 1000000);
    EXPECT_EQ(table->GetRewardMoney(3), 150);
    // No row has id 4: the getters answer 0, so a caller needs no null check.
    EXPECT_EQ(table->GetTargetType(4), 0);
    EXPECT_EQ(table->GetTargetNum(4), 0);
    EXPECT_EQ(table->GetRewardMoney(4), 0);
    std::vector<int> order;
    for (const auto& [id, record] : table->GetAll()) order.push_back(id);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(LanguageTable, PicksTheTextByLanguageAndCountry) {
    CsvFiles fs;
    fs.files["csv/language.csv"] = "h\nh\n4,full,cn text,default text,tw text\n";
    auto mgr = fs.load();
    swCsvLanguage* lang = mgr->GetCsvLanguage();
    struct Case {
        bool chinese;
        const char* country;
        const char* text;
    };
    // Chinese with the exact country "CN" gives the CN text; "cn", "TW" and an empty country fall
    // to the last column. Outside Chinese the country makes no difference.
    const Case cases[] = {
        {true, "CN", "cn text"}, {true, "TW", "tw text"}, {true, "", "tw text"},
        {true, "cn", "tw text"}, {false, "CN", "default text"}, {false, "US", "default text"},
    };
    for (const auto& c : cases) {
        int countryAsked = 0;
        // Both callbacks refer to the case and the counter of this round, so they must be
        // replaced, as the next round does, before another lookup.
        lang->setLocaleSource([&] { return c.chinese; },
                              [&] {
                                  ++countryAsked;
                                  return std::string(c.country);
                              });
        EXPECT_EQ(lang->getByID(4), c.text) << c.chinese << " " << c.country;
        // Done before the count is checked: had the unknown id asked for the country too, the
        // Chinese cases would count 2.
        EXPECT_EQ(lang->getByID(5), "");
        EXPECT_EQ(countryAsked, c.chinese ? 1 : 0);  // asked on every Chinese lookup of a known id
    }
}

TEST(StringUtils, SplitStringPieces) {
    // n bars give n + 1 pieces, so "" is one empty piece and "|" two; blanks are kept.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a|b", {"a", "b"}},
        {"a||b", {"a", "", "b"}},
        {"a|", {"a", ""}},
        {"|", {"", ""}},
        {" a |b ", {" a ", "b "}},
    };
    // One vector serves both functions throughout and starts with a stale piece, so a call that
    // appended instead of replacing would fail.
    std::vector<std::string> out = {"stale"};
    for (const auto& [text, pieces] : cases) {
        SplitString(text, '|', out);
        EXPECT_EQ(out, pieces) << '"' << text << '"';
        StringToStringVec(text, '|', out);
        EXPECT_EQ(out, pieces) << '"' << text << '"';
    }
}

TEST(StringUtils, NumbersAndLists) {
    EXPECT_EQ(StringToInt("  42abc"), 42);
    EXPECT_EQ(StringToInt("-0012"), -12);
    EXPECT_EQ(StringToInt("abc"), 0);
    // Past the int range the value stops at the limit instead of wrapping.
    EXPECT_EQ(StringToInt("99999999999"), 2147483647);
    EXPECT_EQ(StringToInt("-99999999999"), -2147483647 - 1);
    // An exponent counts as part of the number: 2.5e1 is 25, and the x ends it.
    EXPECT_FLOAT_EQ(StringToFloat("2.5e1x"), 25.0f);
    EXPECT_FLOAT_EQ(StringToFloat(" -.5"), -0.5f);
    EXPECT_FLOAT_EQ(StringToFloat("x1"), 0.0f);

    std::vector<int> ints = {9, 9};
    // Splitting gives "1", "x", "3" and ""; the pieces with no number become 0 and still hold
    // their place.
    StringToIntVec("1|x|3|", '|', ints);
    EXPECT_EQ(ints, (std::vector<int>{1, 0, 3, 0}));
    StringToIntVec("5", '|', &ints);
    EXPECT_EQ(ints, std::vector<int>{5});
    std::vector<float> floats = {7};
    StringToFloatVec("1.5|-2", '|', floats);
    EXPECT_EQ(floats, (std::vector<float>{1.5f, -2.0f}));
}

TEST(StringUtils, StringToPoint) {
    // A missing coordinate becomes 0, and a number after the second is dropped.
    const std::pair<const char*, eng::Vec2> cases[] = {
        {"", {0, 0}}, {"10.5|-3", {10.5f, -3}}, {"7", {7, 0}}, {"1|2|3", {1, 2}}, {"|4", {0, 4}},
    };
    for (const auto& [text, point] : cases) {
        // Starts at (99, 99) so that a coordinate left unwritten cannot pass for 0.
        eng::Vec2 out(99, 99);
        StringToPoint(text, out);
        EXPECT_EQ(out, point) << '"' << text << '"';
    }
}

}  // namespace

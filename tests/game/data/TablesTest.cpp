#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsvFixture.h"
#include "game/data/StringUtils.h"

namespace {

// One section row; columns named by index so a case changes only what it tests.
std::string sectionRow(std::map<int, std::string> overrides) {
    std::vector<std::string> cols = {"1001", "1", "btn.png", "10|20", "a.dat|b.xml", "100|50|900|50",
                                     "temp/pass1_bk.jpg", "res", "60", "12", "1.5", "3",
                                     "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
                                     "5", "Ui/lap1.csb|", "1", "1", "level_1"};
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
    EXPECT_EQ(s->overlayLayouts, (std::vector<std::string>{"Ui/lap1.csb", ""}));
    EXPECT_EQ(s->emitterSplit, 1);
    EXPECT_EQ(s->slot, 1);
    EXPECT_EQ(s->eventName, "level_1");
    EXPECT_EQ(mgr->GetCsvSection()->GetSlot(1001), 1);
    EXPECT_EQ(mgr->GetCsvSection()->GetSlot(1002), 0);
    EXPECT_EQ(mgr->GetCsvSection()->GetByID(1002), nullptr);
}

TEST(SectionTable, SpecialCountTruncatesTowardZero) {
    const std::pair<const char*, int> cases[] = {
        {"3.9", 3}, {"-1.5", -1}, {"0.99", 0}, {"7", 7}, {"2x", 2}, {"", 0}, {"1e30", 2147483647}, {"nan", 0},
    };
    std::string rows = "h\nh\n";
    int id = 2000;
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
    fs.files["csv/section.csv"] = "h\nh\n" + sectionRow({{12, "4"}, {18, "9"}, {19, "77"}});
    auto mgr = fs.load();
    const csvSection_s* s = mgr->GetCsvSection()->GetByID(1001);
    ASSERT_NE(s, nullptr);
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {1, 4}, {2, 12}, {6, 16}, {7, 9}, {8, 0}, {11, 0}};
    for (const auto& [type, weight] : cases) EXPECT_EQ(s->getPro(type), weight) << "type " << type;
}

TEST(SectionTable, ButtonPosWithOneNumberKeepsOneNumber) {
    CsvFiles fs;
    fs.files["csv/section.csv"] = "h\nh\n" + sectionRow({{3, "42"}});
    auto mgr = fs.load();
    EXPECT_EQ(mgr->GetCsvSection()->GetByID(1001)->buttonPos, std::vector<float>{42});
}

TEST(Tables, DuplicateIdKeepsTheFirstRow) {
    CsvFiles fs;
    fs.files["csv/section.csv"] = "h\nh\n" + sectionRow({{1, "3"}}) + sectionRow({{1, "4"}});
    fs.files["csv/level.csv"] = "h\nh\n1,100,10\n1,999,99\n";
    fs.files["csv/achievement.csv"] = "h\nh\n5,1,10,50,a.png,3,10\n5,2,20,60,b.png,4,11\n";
    fs.files["csv/language.csv"] = "h\nh\n9,first,a,b,c\n9,second,d,e,f\n";
    auto mgr = fs.load();
    EXPECT_EQ(mgr->GetCsvSection()->GetByID(1001)->page, 3);
    EXPECT_EQ(mgr->GetCsvSection()->GetAll().size(), 1u);
    EXPECT_EQ(mgr->GetCsvLevel()->GetNeedExp(1), 100);
    EXPECT_EQ(mgr->GetCsvAchievement()->GetByID(5)->icon, "a.png");
    EXPECT_EQ(mgr->GetCsvLanguage()->GetByID(9)->name, "first");
}

TEST(AchievementTable, ReadsColumnsAndAnswersZeroForMissingIds) {
    CsvFiles fs;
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
    const Case cases[] = {
        {true, "CN", "cn text"}, {true, "TW", "tw text"}, {true, "", "tw text"},
        {true, "cn", "tw text"}, {false, "CN", "default text"}, {false, "US", "default text"},
    };
    for (const auto& c : cases) {
        int countryAsked = 0;
        lang->setLocaleSource([&] { return c.chinese; },
                              [&] {
                                  ++countryAsked;
                                  return std::string(c.country);
                              });
        EXPECT_EQ(lang->getByID(4), c.text) << c.chinese << " " << c.country;
        EXPECT_EQ(lang->getByID(5), "");
        EXPECT_EQ(countryAsked, c.chinese ? 1 : 0);  // asked on every Chinese lookup of a known id
    }
}

TEST(StringUtils, SplitStringPieces) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a|b", {"a", "b"}},
        {"a||b", {"a", "", "b"}},
        {"a|", {"a", ""}},
        {"|", {"", ""}},
        {" a |b ", {" a ", "b "}},
    };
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
    EXPECT_EQ(StringToInt("99999999999"), 2147483647);
    EXPECT_EQ(StringToInt("-99999999999"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(StringToFloat("2.5e1x"), 25.0f);
    EXPECT_FLOAT_EQ(StringToFloat(" -.5"), -0.5f);
    EXPECT_FLOAT_EQ(StringToFloat("x1"), 0.0f);

    std::vector<int> ints = {9, 9};
    StringToIntVec("1|x|3|", '|', ints);
    EXPECT_EQ(ints, (std::vector<int>{1, 0, 3, 0}));
    StringToIntVec("5", '|', &ints);
    EXPECT_EQ(ints, std::vector<int>{5});
    std::vector<float> floats = {7};
    StringToFloatVec("1.5|-2", '|', floats);
    EXPECT_EQ(floats, (std::vector<float>{1.5f, -2.0f}));
}

TEST(StringUtils, StringToPoint) {
    const std::pair<const char*, eng::Vec2> cases[] = {
        {"", {0, 0}}, {"10.5|-3", {10.5f, -3}}, {"7", {7, 0}}, {"1|2|3", {1, 2}}, {"|4", {0, 4}},
    };
    for (const auto& [text, point] : cases) {
        eng::Vec2 out(99, 99);
        StringToPoint(text, out);
        EXPECT_EQ(out, point) << '"' << text << '"';
    }
}

}  // namespace

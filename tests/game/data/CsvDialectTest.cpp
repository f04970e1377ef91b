/*
 * Feeds small in-memory tables to swCsvMgr and checks how raw bytes become records: line ends,
 * commas, number prefixes, over-long lines, NUL bytes, short rows, and missing or empty files. A
 * test fills a CsvFiles map under paths such as csv/level.csv, calls load() and reads the tables
 * back; where messages matter, a LogCapture is created before the load and its lines are compared.
 * The GetLineFromBuffer tests bypass the manager and call the static line reader directly. The
 * last test compares a CRLF fixture with the same table built by hand with LF.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CsvFixture.h"
#include "game/support/PythonFixtures.h"

namespace {

// Two lines, because the loader drops the first two of a file whatever they hold. The language
// tests reuse them although the column names belong to the level table.
const char* const kHeader = "id,needExp,rewardMoney\nint,int,int\n";

// The ids come in GetAll's order, and callers compare them with ascending lists. The const_cast is
// there to reach GetCsvLevel from a const manager; nothing is changed.
std::vector<int> levelIds(const swCsvMgr& mgr) {
    std::vector<int> ids;
    for (const auto& [id, record] : const_cast<swCsvMgr&>(mgr).GetCsvLevel()->GetAll()) ids.push_back(id);
    return ids;
}

// The name is more than a label: the test looks for "CRLF" in it to choose the header's line ends.
struct LineEndCase {
    const char* name;
    std::string body;
};

TEST(CsvDialect, LineEndingsAndFinalNewlineReadAlike) {
    const LineEndCase cases[] = {
        {"LF, final newline", "1,100,10\n2,200,20\n3,300,30\n"},
        {"LF, no final newline", "1,100,10\n2,200,20\n3,300,30"},
        {"CRLF, final newline", "1,100,10\r\n2,200,20\r\n3,300,30\r\n"},
        {"CRLF, no final newline", "1,100,10\r\n2,200,20\r\n3,300,30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CsvFiles fs;
        std::string header = kHeader;
        if (std::strstr(c.name, "CRLF")) header = "id,needExp,rewardMoney\r\nint,int,int\r\n";
        fs.files["csv/level.csv"] = header + c.body;
        LogCapture log;
        auto mgr = fs.load();
        EXPECT_EQ(levelIds(*mgr), (std::vector<int>{1, 2, 3}));
        // Row 3 ends the file, so it is the one a missing final newline or a kept CR would damage.
        EXPECT_EQ(mgr->GetCsvLevel()->GetNeedExp(3), 300);
        EXPECT_EQ(mgr->GetCsvLevel()->GetRewardMoney(3), 30);
        // No extra empty record and no short-row complaint from a trailing newline.
        for (const auto& line : log.lines) EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
    }
}

TEST(CsvDialect, HeadersAreSkippedEvenWhenTheyLookLikeData) {
    CsvFiles fs;
    // Rows 7 and 8 sit where the two headers belong, so just 9 becomes a record.
    fs.files["csv/level.csv"] = "7,700,70\n8,800,80\n9,900,90\n";
    auto mgr = fs.load();
    EXPECT_EQ(mgr->GetCsvLevel()->GetByID(7), nullptr);
    EXPECT_EQ(mgr->GetCsvLevel()->GetByID(8), nullptr);
    EXPECT_EQ(levelIds(*mgr), std::vector<int>{9});
}

TEST(CsvDialect, FieldsKeepTheirBytes) {
    CsvFiles fs;
    // The fields are id, name, textChineseCN, textDefault and textChineseOther. Row 2 splits into
    // "2", "", "", "x" and ""; row 3 has six fields, and the sixth, "tail", is ignored.
    fs.files["csv/language.csv"] = std::string(kHeader) +
                                   "1,name,cn\r,def ,other\r\n"      // CR before a comma stays
                                   "2,,,x,\n"                        // adjacent commas, empty last
                                   "3,a,b,hello, world,tail\n"      // a comma always splits
                                   "4, n,\"q\",\xe4\xbd\xa0\xe5\xa5\xbd,z\n";  // no unquoting, bytes kept
    auto mgr = fs.load();
    const auto* lang = mgr->GetCsvLanguage();
    ASSERT_NE(lang->GetByID(1), nullptr);
    EXPECT_EQ(lang->GetByID(1)->textChineseCN, "cn\r");
    EXPECT_EQ(lang->GetByID(1)->textDefault, "def ");
    EXPECT_EQ(lang->GetByID(1)->textChineseOther, "other");
    ASSERT_NE(lang->GetByID(2), nullptr);
    EXPECT_EQ(lang->GetByID(2)->name, "");
    EXPECT_EQ(lang->GetByID(2)->textDefault, "x");
    EXPECT_EQ(lang->GetByID(2)->textChineseOther, "");
    ASSERT_NE(lang->GetByID(3), nullptr);
    EXPECT_EQ(lang->GetByID(3)->textDefault, "hello");
    EXPECT_EQ(lang->GetByID(3)->textChineseOther, " world");
    ASSERT_NE(lang->GetByID(4), nullptr);
    EXPECT_EQ(lang->GetByID(4)->name, " n");
    EXPECT_EQ(lang->GetByID(4)->textChineseCN, "\"q\"");
    EXPECT_EQ(lang->GetByID(4)->textDefault, "\xe4\xbd\xa0\xe5\xa5\xbd");
}

TEST(CsvDialect, NumbersReadTheirLeadingPrefix) {
    CsvFiles fs;
    // Text after the digits is dropped and a cell with no leading number gives 0: "12abc" reads
    // 12, "xyz" 0 and "+3.9" 3. The id follows the same rule, so "12monkeys" is filed under 12.
    fs.files["csv/level.csv"] = std::string(kHeader) + "1,12abc,xyz\n2, 7,+3.9\n12monkeys,5,5\n";
    auto mgr = fs.load();
    const auto* level = mgr->GetCsvLevel();
    EXPECT_EQ(level->GetNeedExp(1), 12);
    EXPECT_EQ(level->GetRewardMoney(1), 0);
    EXPECT_EQ(level->GetNeedExp(2), 7);
    EXPECT_EQ(level->GetRewardMoney(2), 3);
    EXPECT_EQ(level->GetNeedExp(12), 5);
}

TEST(CsvDialect, LongLineIsCutAt1023BytesAndTheRestReadsAsItsOwnLine) {
    const std::string head = "7,n,a,b,";
    // The head is 8 bytes, so the line is 8 + 1100 = 1108 bytes. The first 1023 make row 7, whose
    // last field keeps 1023 - 8 = 1015 of the x's, and 85 are left over.
    std::string row = head + std::string(1100, 'x') + "\n8,n,a,b,c\n";
    CsvFiles fs;
    fs.files["csv/language.csv"] = std::string(kHeader) + row;
    LogCapture log;
    auto mgr = fs.load();
    const auto* lang = mgr->GetCsvLanguage();
    ASSERT_NE(lang->GetByID(7), nullptr);
    EXPECT_EQ(lang->GetByID(7)->textChineseOther.size(), 1023 - head.size());
    ASSERT_NE(lang->GetByID(8), nullptr);
    EXPECT_EQ(lang->GetByID(8)->textChineseOther, "c");
    // The 85 leftover bytes form a one-field row, too short for the table; the one line about the
    // long line says so, and the piece adds no line of its own.
    EXPECT_TRUE(log.containing("row skipped").empty());
    const auto lines = log.containing("csv/language.csv line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "swCsvMgr: csv/language.csv line 3 is 1108 bytes, longer than 1023; it reads as 2 lines");
}

TEST(CsvDialect, NulByteSkipsItsRowOnlyWithOneLine) {
    CsvFiles fs;
    // Up to the NUL the row reads 2,200,2, which is three full fields, so a reader that stopped
    // there would accept a reward of 2 instead of 20.
    std::string data = std::string(kHeader) + "1,100,10\n2,200,2";
    data.push_back('\0');
    data += "0\n3,300,30\n4,400,40\n";
    fs.files["csv/level.csv"] = data;
    LogCapture log;
    auto mgr = fs.load();
    EXPECT_EQ(levelIds(*mgr), (std::vector<int>{1, 3, 4})) << "the rows after it still read";
    auto said = log.containing("csv/level.csv");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "swCsvMgr: csv/level.csv line 4 holds a NUL byte; row skipped");
}

TEST(CsvDialect, ShortRowsAreSkippedWithOneLine) {
    CsvFiles fs;
    fs.files["csv/level.csv"] = std::string(kHeader) + "1,100,10\n\n2,200\n3,300,30\n";
    LogCapture log;
    auto mgr = fs.load();
    EXPECT_EQ(levelIds(*mgr), (std::vector<int>{1, 3}));
    auto skipped = log.containing("row skipped");
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_EQ(skipped[0], "swCsvMgr: csv/level.csv line 4 has 1 fields, 3 needed; row skipped");
    EXPECT_EQ(skipped[1], "swCsvMgr: csv/level.csv line 5 has 2 fields, 3 needed; row skipped");
}

TEST(CsvDialect, MissingFileLogsItsPathAndLeavesTheOthersLoaded) {
    CsvFiles fs;
    fs.files["csv/section.csv"] = "h\nh\n" + std::string("1001,1,,1|1,a.dat,640|100,,,1,1,1,1,1,1,1,1,1,1,1,1,1,1,3,,1,0,e1\n");
    fs.files["csv/achievement.csv"] = "h\nh\n1,1,5,100,icon.png,3,10\n";
    fs.files["csv/language.csv"] = "h\nh\n1,n,a,b,c\n";
    LogCapture log;
    auto mgr = fs.load();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "swCsvMgr::LoadCsv open file failed : csv/level.csv");
    EXPECT_NE(mgr->GetCsvSection()->GetByID(1001), nullptr);
    EXPECT_NE(mgr->GetCsvAchievement()->GetByID(1), nullptr);
    EXPECT_NE(mgr->GetCsvLanguage()->GetByID(1), nullptr);
    EXPECT_EQ(mgr->GetCsvLevel()->GetByID(1), nullptr);
    // A table whose file failed to open still exists and answers as an empty one: null for a
    // record, 0 for a number.
    EXPECT_EQ(mgr->GetCsvLevel()->GetNeedExp(1), 0);
}

TEST(CsvDialect, EmptyAndHeaderOnlyFilesGiveNoRecordsAndOneLineEach) {
    CsvFiles fs;
    // Four ways to have no data rows: zero bytes, two headers with and without a final newline,
    // and a single header.
    fs.files["csv/level.csv"] = "";
    fs.files["csv/section.csv"] = "a\nb\n";
    fs.files["csv/achievement.csv"] = "a\nb";
    fs.files["csv/language.csv"] = "only one header";
    LogCapture log;
    auto mgr = fs.load();
    EXPECT_EQ(log.lines.size(), 4u);
    for (const char* table : {"section", "achievement", "language", "level"}) {
        auto said = log.containing(std::string("csv/") + table + ".csv holds no rows");
        EXPECT_EQ(said.size(), 1u) << table;
    }
    EXPECT_TRUE(mgr->GetCsvLevel()->GetAll().empty());
    EXPECT_TRUE(mgr->GetCsvSection()->GetAll().empty());
    EXPECT_TRUE(mgr->GetCsvAchievement()->GetAll().empty());
    EXPECT_TRUE(mgr->GetCsvLanguage()->GetAll().empty());
}

// The reader is handed buffers with no terminator at all: every result must stay inside them
// (the asan build turns any overread into a failure).
TEST(GetLineFromBuffer, StopsAtLineFeedNulCapacityOrEnd) {
    // capacity counts the terminator, so 4 leaves room for three bytes. consumed is how far the
    // returned pointer moves, which can exceed the line's length: "ab" followed by CR and LF gives
    // a line of 2 and consumes 4.
    struct Case {
        const char* name;
        std::string data;
        int capacity;
        std::string line;
        std::size_t consumed;
    };
    const Case cases[] = {
        {"line feed consumed", "ab\ncd", 16, "ab", 3},
        {"final CR dropped", "ab\r\ncd", 16, "ab", 4},
        {"CR inside kept", "a\rb\n", 16, "a\rb", 4},
        {"end acts like NUL", "abc", 16, "abc", 3},
        {"NUL not consumed", std::string("ab\0cd", 5), 16, "ab", 2},
        {"capacity cuts", "abcdef\n", 4, "abc", 3},
        {"cut on a CR drops it", "ab\rdef", 4, "ab", 3},
        {"capacity 1 reads nothing", "abc\n", 1, "", 0},
        {"empty line", "\nabc", 16, "", 1},
        {"lone CR line", "\r\nx", 16, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> exact(c.data.begin(), c.data.end());
        // Filled with # so that the string compared below ends just where the reader put its own
        // terminator.
        std::vector<char> out(static_cast<std::size_t>(c.capacity), '#');
        const char* next = swCsvMgr::GetLineFromBuffer(out.data(), exact.data(), exact.data() + exact.size(),
                                                       c.capacity);
        EXPECT_EQ(std::string(out.data()), c.line);
        EXPECT_EQ(static_cast<std::size_t>(next - exact.data()), c.consumed);
    }
}

TEST(GetLineFromBuffer, EmptyRangeGivesEmptyLine) {
    // Filled with x so that the check of out[0] shows a terminator is written even when start and
    // end are equal.
    char out[8] = "xxxxxxx";
    const char* src = out + 3;
    EXPECT_EQ(swCsvMgr::GetLineFromBuffer(out, src, src, 8), src);
    EXPECT_EQ(out[0], '\0');
}

}  // namespace

namespace {

TEST(CsvDialect, PythonCsvWriterFileParsesLikeTheLfOne) {
    CsvFiles crlf, lf;
    crlf.files["csv/level.csv"] = readPythonFixture("level_pycsv.csv");
    // Without CRLF in the fixture both sides would have the same line ends and the comparison
    // would show nothing.
    ASSERT_NE(crlf.files["csv/level.csv"].find("\r\n"), std::string::npos);
    std::string plain = "id,needExp,rewardMoney\nint,int,int\n";
    for (int level = 1; level <= 20; ++level)
        plain += std::to_string(level) + "," + std::to_string(100 * level) + "," + std::to_string(10 + level) + "\n";
    lf.files["csv/level.csv"] = plain;
    auto a = crlf.load();
    auto b = lf.load();
    auto all = a->GetCsvLevel()->GetAll();
    ASSERT_EQ(all.size(), 20u);
    ASSERT_EQ(b->GetCsvLevel()->GetAll().size(), 20u);
    // Both tables hold 20 records here, so finding the ids of one in the other makes the two sets
    // of ids equal.
    for (const auto& [id, record] : all) {
        const csvLevel_s* other = b->GetCsvLevel()->GetByID(id);
        ASSERT_NE(other, nullptr) << id;
        EXPECT_EQ(record->needExp, other->needExp);
        EXPECT_EQ(record->rewardMoney, other->rewardMoney);
    }
    EXPECT_EQ(a->GetCsvLevel()->GetRewardMoney(20), 30);
}

}  // namespace

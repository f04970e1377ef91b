/*
 * Fills the game's tables from CSV bytes. The constructor registers each table name with its
 * parser, then has every file fetched through the reader and cut into lines. A parser splits its
 * line into the shared lineFields and hands them to its table, which keeps the record or gives a
 * reason to refuse it; skipRow logs that reason. The loading members only carry the position and
 * counts for those log lines, so one manager reads one file at a time.
 */
#include "game/data/swCsvMgr.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/host/LoginScene.h"
#include "game/data/StringUtils.h"

swCsvMgr* swCsvMgr::inst = nullptr;

namespace {
// The game's files, through the engine's search paths.
std::vector<uint8_t> readGameFile(const std::string& path, bool& ok) {
    return eng::Director::getInstance()->getFileUtils()->getDataFromFile(path, &ok);
}
}  // namespace

void useDeviceLocale(swCsvLanguage& table) {
    table.setLocaleSource([] { return eng::Device::getCurrentLanguage() == eng::LanguageType::CHINESE; },
                          [] { return LoginScene::getCurrentCountry(); });
}

swCsvMgr* swCsvMgr::getInstance() {
    if (!inst) {
        // inst is set only after the constructor has read every table, so nothing that runs during
        // loading may call getInstance(): it would start building a second manager.
        inst = new swCsvMgr(readGameFile);
        useDeviceLocale(inst->languageTable);
    }
    return inst;
}

swCsvMgr::swCsvMgr(FileReader reader) : reader_(std::move(reader)) {
    const std::pair<const char*, Parser> tables[] = {
        {"section", &swCsvMgr::ParseCsvSection},
        {"achievement", &swCsvMgr::ParseCsvAchievement},
        {"language", &swCsvMgr::ParseCsvLanguage},
        {"level", &swCsvMgr::ParseCsvLevel},
    };
    // Names and parsers must be registered before FindAllCsv() runs below; the vector fixes the
    // load order, the map serves the lookup by name.
    for (const auto& [name, parser] : tables) {
        tableNames.emplace_back(name);
        parserByName.emplace(name, parser);
    }
    lineBuffer.assign(kLineCapacity, '\0');
    FindAllCsv();
}

swCsvMgr::~swCsvMgr() {
    // Only the shared manager clears the pointer; destroying a separately built one leaves the
    // shared one in place.
    if (inst == this) inst = nullptr;
}

void swCsvMgr::FindAllCsv() {
    for (const auto& name : tableNames) LoadCsv(name);
}

void swCsvMgr::LoadCsv(const std::string& name) {
    std::string path = "csv/" + name + ".csv";
    bool ok = false;
    std::vector<uint8_t> data = reader_ ? reader_(path, ok) : std::vector<uint8_t>();
    // A file that cannot be read costs only its own table; FindAllCsv() goes on to the next name.
    if (!ok) {
        eng::log("swCsvMgr::LoadCsv open file failed : %s", path.c_str());
        return;
    }
    loadingPath_ = path;
    LoadCsvData(name, data.data(), data.size());
    loadingPath_.clear();
}

void swCsvMgr::LoadCsvData(const std::string& name, const uint8_t* data, std::size_t size) {
    auto parser = parserByName.find(name);
    if (parser == parserByName.end()) return;
    // Null data becomes an empty range on a literal, so the pointer arithmetic and memchr below
    // still work on a valid pointer.
    if (!data) size = 0;
    const char* pos = data ? reinterpret_cast<const char*>(data) : "";
    const char* end = pos + size;
    const std::string where = loadingPath_.empty() ? "csv data (" + name + ")" : loadingPath_;
    // The next line of [pos, end): its bytes without the LF (and a CR before it).
    auto nextLine = [&](std::string& line) {
        const char* lf = static_cast<const char*>(std::memchr(pos, '\n', static_cast<std::size_t>(end - pos)));
        const char* stop = lf ? lf : end;
        line.assign(pos, stop);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = lf ? lf + 1 : end;
    };
    std::string line;
    // Drops the two header lines. At the end of the data nextLine gives an empty line and stays
    // there, so a file with fewer lines is harmless here.
    nextLine(line);
    nextLine(line);
    loadingLine_ = 2;
    badRows_ = 0;
    longLines_ = 0;
    int rows = 0;
    // A final LF leaves pos at end and adds no empty row, while a blank line in the middle does
    // reach the parser as a row.
    while (pos < end) {
        nextLine(line);
        ++loadingLine_;
        if (line.find('\0') != std::string::npos) {
            // Only this row is lost; the rows after it still read.
            skipRow("holds a NUL byte");
            continue;
        }
        // Longer than a line may be: each further piece reads as a line of its own. One line says so;
        // the pieces' own complaints would be thousands of lines about one line of the file.
        const std::size_t piece = static_cast<std::size_t>(kLineCapacity - 1);
        // A line of 1023 bytes still passes whole. One of 2500 bytes is cut into 1023, 1023 and
        // 454, and the log's rounded-up division gives the same 3.
        quietRows_ = line.size() > piece;
        if (quietRows_ && ++longLines_ <= kReportedBadRows)
            eng::log("swCsvMgr: %s line %d is %zu bytes, longer than %d; it reads as %zu lines", where.c_str(),
                     loadingLine_, line.size(), kLineCapacity - 1, (line.size() + piece - 1) / piece);
        // The strict comparison leaves a last piece of at least one byte for the parser call after
        // the loop. Each piece also counts as a line in loadingLine_.
        while (line.size() > piece) {
            std::string head = line.substr(0, piece);
            line.erase(0, piece);
            (this->*(parser->second))(head);
            ++rows;
            ++loadingLine_;
        }
        (this->*(parser->second))(line);
        // Must be cleared after the last piece, or the faults of the following lines would go
        // unreported.
        quietRows_ = false;
        ++rows;
    }
    // rows counts the lines handed to the parser, including those it refused.
    if (rows == 0) eng::log("swCsvMgr: %s holds no rows (%zu bytes); the table is empty", where.c_str(), size);
    if (badRows_ > kReportedBadRows)
        eng::log("swCsvMgr: %s: %d more rows skipped", where.c_str(), badRows_ - kReportedBadRows);
    if (longLines_ > kReportedBadRows)
        eng::log("swCsvMgr: %s: %d more over-long lines", where.c_str(), longLines_ - kReportedBadRows);
}

void swCsvMgr::skipRow(const std::string& why) {
    if (quietRows_) return;  // a piece of an over-long line, reported once already
    // Counting goes on past the limit so that LoadCsvData can sum up the rest: with 130 bad rows,
    // 100 are logged and the last line says 30 more.
    if (++badRows_ > kReportedBadRows) return;
    // Reasons from a table start with a colon and join the line number directly; the others need a
    // space.
    const char* gap = !why.empty() && why[0] == ':' ? "" : " ";
    eng::log("swCsvMgr: %s line %d%s%s; row skipped", loadingPath_.empty() ? "csv data" : loadingPath_.c_str(),
             loadingLine_, gap, why.c_str());
}

// With capacity 4, "abcdef" gives "abc" and returns a pointer to 'd'. A NUL is not consumed: the
// call returns the same src again, so a loop over this must stop on that as well as on end.
const char* swCsvMgr::GetLineFromBuffer(char* out, const char* src, const char* end, int capacity) {
    if (capacity <= 0) return src;
    if (src >= end || *src == '\0' || capacity <= 1) {
        out[0] = '\0';
        return src;
    }
    int copied = 0;
    while (src < end && *src != '\0' && copied < capacity - 1) {
        char c = *src++;
        if (c == '\n') break;
        out[copied++] = c;
    }
    out[copied] = '\0';
    if (copied > 0 && out[copied - 1] == '\r') out[copied - 1] = '\0';
    return src;
}

// Overwrites lineFields, which addRow passes on right after. Extra fields are accepted; only
// missing ones refuse the row.
bool swCsvMgr::splitLine(const std::string& line, std::size_t columns) {
    SplitString(line, ',', lineFields);
    if (lineFields.size() >= columns) return true;
    skipRow("has " + std::to_string(lineFields.size()) + " fields, " + std::to_string(columns) + " needed");
    return false;
}

template <class Table>
void swCsvMgr::addRow(const std::string& line, Table& table) {
    if (!splitLine(line, Table::kColumns)) return;
    std::string why;
    if (!table.SetData(lineFields, &why)) skipRow(": " + why);
}

void swCsvMgr::ParseCsvSection(std::string& line) { addRow(line, sectionTable); }

void swCsvMgr::ParseCsvAchievement(std::string& line) { addRow(line, achievementTable); }

void swCsvMgr::ParseCsvLanguage(std::string& line) { addRow(line, languageTable); }

void swCsvMgr::ParseCsvLevel(std::string& line) { addRow(line, levelTable); }

#pragma once
// Owner of the four game tables. The first getInstance() reads csv/section.csv,
// csv/achievement.csv, csv/language.csv and csv/level.csv; they stay loaded for the process.
//
// The dialect: lines end at LF (a CR right before it is dropped); the first two lines are headers;
// fields split at every comma, no quoting; a line is at most 1023 bytes (the rest reads as the next
// line). A row that is short, holds a NUL byte, or whose numbers break their meaning is skipped with
// one log line naming the file and line; the rows after it still read.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/data/swCsvAchievement.h"
#include "game/data/swCsvLanguage.h"
#include "game/data/swCsvLevel.h"
#include "game/data/swCsvSection.h"

// Texts follow the device's language (the engine's) and the host's country.
void useDeviceLocale(swCsvLanguage& table);

class swCsvMgr {
public:
    static constexpr int kLineCapacity = 1024;
    // Reads a whole file by its asset name; ok false when it could not be read.
    using FileReader = std::function<std::vector<uint8_t>(const std::string& path, bool& ok)>;

    static swCsvMgr* getInstance();

    // Loads every table through reader; tests build their own managers this way.
    explicit swCsvMgr(FileReader reader);
    ~swCsvMgr();
    swCsvMgr(const swCsvMgr&) = delete;
    swCsvMgr& operator=(const swCsvMgr&) = delete;

    swCsvSection* GetCsvSection() { return &sectionTable; }
    swCsvLanguage* GetCsvLanguage() { return &languageTable; }
    swCsvLevel* GetCsvLevel() { return &levelTable; }
    swCsvAchievement* GetCsvAchievement() { return &achievementTable; }

    void FindAllCsv();
    void LoadCsv(const std::string& name);
    // Parses one file's bytes into the table registered under name.
    void LoadCsvData(const std::string& name, const uint8_t* data, std::size_t size);

    // Copies the next line of [src, end) into out (at most capacity - 1 bytes, NUL-terminated, a
    // final CR dropped) and returns where the following line starts. Never reads at or past end.
    static const char* GetLineFromBuffer(char* out, const char* src, const char* end, int capacity);

    void ParseCsvSection(std::string& line);
    void ParseCsvAchievement(std::string& line);
    void ParseCsvLanguage(std::string& line);
    void ParseCsvLevel(std::string& line);

private:
    using Parser = void (swCsvMgr::*)(std::string&);
    // A row too short for its table is left out with a log line rather than half-read.
    bool splitLine(const std::string& line, std::size_t columns);
    template <class Table>
    void addRow(const std::string& line, Table& table);
    // One log line per skipped row, up to kReportedBadRows a file (a file of noise says the rest in one).
    void skipRow(const std::string& why);
    static constexpr int kReportedBadRows = 100;

    static swCsvMgr* inst;

    swCsvSection sectionTable;
    swCsvLevel levelTable;
    swCsvAchievement achievementTable;
    swCsvLanguage languageTable;
    std::map<std::string, Parser> parserByName;
    std::vector<char> lineBuffer;
    std::vector<std::string> lineFields;
    std::vector<std::string> tableNames;

    FileReader reader_;
    std::string loadingPath_;
    int loadingLine_ = 0;
    int badRows_ = 0;
    int longLines_ = 0;      // lines over kLineCapacity in the file being read
    bool quietRows_ = false;  // reading the pieces of an over-long line: its one line said so
};

#include "game/data/swCsvMgr.h"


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
    for (const auto& [name, parser] : tables) {
        tableNames.emplace_back(name);
        parserByName.emplace(name, parser);
    }
    lineBuffer.assign(kLineCapacity, '\0');
    FindAllCsv();
}

swCsvMgr::~swCsvMgr() {
    if (inst == this) inst = nullptr;
}

void swCsvMgr::FindAllCsv() {
    for (const auto& name : tableNames) LoadCsv(name);
}

void swCsvMgr::LoadCsv(const std::string& name) {
    std::string path = "csv/" + name + ".csv";
    bool ok = false;
    std::vector<uint8_t> data = reader_ ? reader_(path, ok) : std::vector<uint8_t>();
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
    if (parser == parserByName.end() || !data) return;
    const char* pos = reinterpret_cast<const char*>(data);
    const char* end = pos + size;
    char* buffer = lineBuffer.data();
    pos = GetLineFromBuffer(buffer, pos, end, kLineCapacity);
    pos = GetLineFromBuffer(buffer, pos, end, kLineCapacity);
    loadingLine_ = 2;
    while (pos < end && *pos != '\0') {
        pos = GetLineFromBuffer(buffer, pos, end, kLineCapacity);
        ++loadingLine_;
        std::string line(buffer);
        (this->*(parser->second))(line);
    }
}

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

bool swCsvMgr::splitLine(const std::string& line, std::size_t columns) {
    SplitString(line, ',', lineFields);
    if (lineFields.size() >= columns) return true;
    eng::log("swCsvMgr: %s line %d has %zu fields, %zu needed; row skipped",
             loadingPath_.empty() ? "csv data" : loadingPath_.c_str(), loadingLine_, lineFields.size(),
             columns);
    return false;
}

void swCsvMgr::ParseCsvSection(std::string& line) {
    if (splitLine(line, swCsvSection::kColumns)) sectionTable.SetData(lineFields);
}

void swCsvMgr::ParseCsvAchievement(std::string& line) {
    if (splitLine(line, swCsvAchievement::kColumns)) achievementTable.SetData(lineFields);
}

void swCsvMgr::ParseCsvLanguage(std::string& line) {
    if (splitLine(line, swCsvLanguage::kColumns)) languageTable.SetData(lineFields);
}

void swCsvMgr::ParseCsvLevel(std::string& line) {
    if (splitLine(line, swCsvLevel::kColumns)) levelTable.SetData(lineFields);
}

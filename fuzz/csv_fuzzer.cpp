// The CSV loader on raw bytes: the first byte picks the table, the rest is the file. Whatever it
// kept is found again by its id, and a level taken out is gone while the others stay.
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/data/swCsvMgr.h"

namespace {

template <class Table>
void everyRecordFoundById(const Table& table) {
    for (const auto& [id, record] : table.GetAll())
        if (!record || table.GetByID(id) != record) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool init = (fuzz::quietLog(), true);
    (void)init;
    if (size < 1) return 0;
    static const char* const tables[] = {"section", "achievement", "language", "level"};
    const char* table = tables[data[0] % 4];
    std::vector<uint8_t> file(data + 1, data + size);
    swCsvMgr mgr([&](const std::string& path, bool& ok) {
        ok = path.find(table) != std::string::npos;
        return ok ? file : std::vector<uint8_t>{};
    });
    everyRecordFoundById(*mgr.GetCsvSection());
    everyRecordFoundById(*mgr.GetCsvLevel());
    everyRecordFoundById(*mgr.GetCsvLanguage());
    everyRecordFoundById(*mgr.GetCsvAchievement());

    // Every other level taken out: those are gone, the rest still read as before.
    swCsvSection& levels = *mgr.GetCsvSection();
    const auto before = levels.GetAll();
    bool out = false;
    for (const auto& [id, record] : before) {
        out = !out;
        if (out && (!levels.Remove(id) || levels.Remove(id) || levels.GetByID(id))) std::abort();
    }
    out = false;
    for (const auto& [id, record] : before) {
        out = !out;
        if (!out && levels.GetByID(id) != record) std::abort();
    }
    if (levels.GetAll().size() != before.size() / 2) std::abort();
    return 0;
}

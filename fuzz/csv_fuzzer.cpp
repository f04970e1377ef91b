// The CSV loader on raw bytes: the first byte picks the table, the rest is the file.
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/data/swCsvMgr.h"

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
    return 0;
}

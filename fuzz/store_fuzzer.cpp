// The key-value store opening a database and its journal made of any bytes. The first two bytes
// give the length of the database part; the rest is the journal ("-wal"). Whatever the bytes, the
// store opens, reads, and keeps what it is told (a damaged file is moved aside, never a crash).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

// Never destroyed: the exit handler below still needs it.
const std::string& folder() {
    static const std::string& dir = *new std::string([] {
        std::string base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
        std::string pattern = base + "/orbela-store-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }());
    return dir;
}

void put(const std::string& path, const uint8_t* data, std::size_t size) {
    if (size == 0) return;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

std::string lastLine;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "store_fuzzer: %s (last log line: %s)\n", what, lastLine.c_str());
    std::abort();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](const std::string& line) { lastLine = line; });
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t dbSize = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    const std::string dir = folder();
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    const std::string path = dir + "/profile.db";
    put(path, data + 2, dbSize);
    put(path + "-wal", data + 2 + dbSize, size - 2 - dbSize);
    {
        eng::KeyValueStore store(path);
        // Bytes alone cannot make the disk fail: the file (or a fresh one beside it) is used.
        if (!store.isPersistent() || !store.canSave()) fail("the store did not open its file");
        (void)store.getIntegerForKey("gold", 500);
        (void)store.getStringForKey("map");
        (void)store.getDoubleForKey("backMusic", 1.0);
        (void)store.hasKey("tips");
        if (!store.setIntegerForKey("gold", 777) || store.getIntegerForKey("gold") != 777) fail("gold not kept");
        if (!store.setStringForKey("map", "(1001,3)") || store.getStringForKey("map") != "(1001,3)") fail("map not kept");
    }
    // What was acknowledged is there after closing.
    eng::KeyValueStore again(path);
    if (again.getIntegerForKey("gold") != 777 || again.getStringForKey("map") != "(1001,3)") fail("not there after reopening");
    return 0;
}

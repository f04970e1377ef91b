// Linked into every test program: tests run headless with silent dummy audio, and keep their saved
// data inside the build so that no test ever touches the player's own profile. Each run has a folder
// of its own there, removed when it ends: no test reads what an earlier run, or a test program
// running beside it, saved. Set before main so that it holds however the program is started (ctest,
// by hand, a debugger).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct RunData {
    RunData() : owner(getpid()) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder = std::string(ORBELA_TEST_DATA_HOME) + "/run-" + std::to_string(owner);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);  // a run killed before it could clean up
        std::filesystem::create_directories(folder, ec);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~RunData() {
        // A forked child (a death test, a killed writer) leaves the folder to the run that made it.
        if (getpid() != owner) return;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    pid_t owner;
    std::string folder;
};

const RunData kRunData;

}  // namespace

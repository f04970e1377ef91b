// Linked into every test program: tests run headless with silent dummy audio, and keep their saved
// data inside the build so that no test ever touches the player's own profile. Set before main so
// that it holds however the program is started (ctest, by hand, a debugger).
#include <cstdlib>

namespace {
const bool kEnvironmentReady = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_DATA_HOME", ORBELA_TEST_DATA_HOME, 1);
    return true;
}();
}  // namespace

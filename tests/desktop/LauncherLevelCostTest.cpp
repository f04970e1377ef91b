// The launcher's --level in progression mode costs what the level select charges: a level not
// passed takes a life (a first win gives it back), a passed one is free, and without a life the
// level does not start. Runs the real program on a profile of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

class LauncherLevelCost : public ::testing::Test {
protected:
    // The program's exit code and what it printed.
    int run(const std::string& args, std::string* out = nullptr) {
        const std::string command = "XDG_DATA_HOME='" + home.path() + "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                    std::string(ORBELA_GAME_PROGRAM) + "' --headless " + args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return -1;
        std::string text;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
        const int status = pclose(pipe);
        if (out) *out = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string profile() const { return home / "orbela/profile.db"; }
    int lives() { return eng::KeyValueStore(profile()).getIntegerForKey("save_love", 5); }
    void setLives(int n) { eng::KeyValueStore(profile()).setIntegerForKey("save_love", n); }

    test::TempDir home;
};

TEST_F(LauncherLevelCost, ALevelNotPassedCostsALifeAPassedOneIsFreeAndNoneLeftRefusesIt) {
    ASSERT_EQ(run("--progression --frames 10"), 0);
    ASSERT_EQ(lives(), 5);
    ASSERT_EQ(run("--level 1001 --frames 10"), 0);
    EXPECT_EQ(lives(), 4) << "level 1001 is not passed yet: one life, as the level select charges";
    ASSERT_EQ(run("--level 1001 --frames 10"), 0);
    EXPECT_EQ(lives(), 3);

    eng::KeyValueStore(profile()).setStringForKey("map", "(1001,500)(1002,0)");
    ASSERT_EQ(run("--level 1001 --frames 10"), 0);
    EXPECT_EQ(lives(), 3) << "a passed level starts for free";

    setLives(0);
    std::string said;
    EXPECT_NE(run("--level 1002 --frames 10", &said), 0);
    EXPECT_NE(said.find("costs a life"), std::string::npos) << said;
    EXPECT_EQ(lives(), 0) << "no life taken below none";
}

}  // namespace

#pragma once
// Files written by other writers than ours, made at test time by
// tests/game/fixtures/make_fixtures.py (Python's plistlib and csv modules).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

inline std::string pythonFixtureFolder() {
    static const std::string folder = [] {
        // One folder per process: ctest runs several test programs at once.
        std::string dir = testing::TempDir() + "orbela_py_fixtures_" + std::to_string(::getpid());
        std::string cmd = "mkdir -p '" + dir + "' && python3 '" ORBELA_SOURCE_DIR
                          "/tests/game/fixtures/make_fixtures.py' '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) return std::string();
        return dir;
    }();
    return folder;
}

// The fixture's bytes; fails the test when python3 could not make it.
inline std::string readPythonFixture(const std::string& name) {
    std::string folder = pythonFixtureFolder();
    EXPECT_FALSE(folder.empty()) << "python3 could not write the fixtures";
    std::ifstream in(folder + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/*
 * Exercises name lookup, reading, writing and removal in the file layer against a real temporary
 * folder. Each test gets its own tree and its own FileUtils, so search paths and kept answers do
 * not carry over. A relative name goes through the search paths in order and then the asset root,
 * and the resulting answer is kept until a write, a removal, a new search path or an explicit call
 * drops it. The tests also pin down that relative names stay below the root while absolute names
 * are taken as given.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"

namespace {

// The temp folder is declared before the file layer, so it is destroyed after it and outlives
// every use of its paths.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An asset tree with a high-resolution folder that overrides two files.
        dir.write("assets/Ui/panel.png", "base panel");
        dir.write("assets/hd/Ui/panel.png", "hd panel");
        dir.write("assets/csv/level.csv", "1,100\n2,200\n");
        dir.write("assets/empty.txt", "");
        dir.write("assets/hd/only-hd.txt", "hd");
        // This file lies one level above the asset root, so a "../" name would reach it if
        // climbing out were let through.
        dir.write("outside.txt", "secret");
        files.setAssetRoot(dir / "assets");
    }
    test::TempDir dir;
    eng::FileUtils files;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderBeforeTheRoot) {
    EXPECT_EQ(files.fullPathForFilename("Ui/panel.png"), dir / "assets/Ui/panel.png");
    // This miss is a kept answer too. Adding the search path below has to drop it, or only-hd.txt
    // would still count as missing.
    EXPECT_EQ(files.fullPathForFilename("only-hd.txt"), "");

    files.addSearchPath("hd");
    EXPECT_EQ(files.getStringFromFile("Ui/panel.png"), "hd panel");
    // The hd folder has no csv/level.csv, so the lookup falls through to the root.
    EXPECT_EQ(files.getStringFromFile("csv/level.csv"), "1,100\n2,200\n");
    EXPECT_TRUE(files.isFileExist("only-hd.txt"));

    // The root listed first wins over the later folder.
    files.setSearchPaths({"", "hd"});
    EXPECT_EQ(files.getStringFromFile("Ui/panel.png"), "base panel");

    // An empty list still leaves the root itself searched, which is why the base panel is found
    // and only-hd.txt is not.
    files.setSearchPaths({});
    EXPECT_EQ(files.getStringFromFile("Ui/panel.png"), "base panel");
    EXPECT_FALSE(files.isFileExist("only-hd.txt"));
}

TEST_F(FileUtilsTest, AFileAddedLaterIsFoundAndARemovedOneIsForgotten) {
    // Asking first matters: it stores a "missing" answer that the write on the next line must
    // drop.
    EXPECT_FALSE(files.isFileExist("late.txt"));
    ASSERT_TRUE(files.writeStringToFile("late", "late.txt"));
    EXPECT_EQ(files.getStringFromFile("late.txt"), "late");
    EXPECT_EQ(files.fullPathForFilename("late.txt"), dir / "assets/late.txt");

    files.addSearchPath("hd", true);
    EXPECT_EQ(files.getStringFromFile("Ui/panel.png"), "hd panel");
    // The relative name resolves inside hd, so only that copy goes and the next read falls back to
    // the base file.
    ASSERT_TRUE(files.removeFile("hd/Ui/panel.png"));
    EXPECT_EQ(files.getStringFromFile("Ui/panel.png"), "base panel");
    EXPECT_FALSE(std::filesystem::exists(dir / "assets/hd/Ui/panel.png"));

    // Written into a search folder given by its full path, found before the root's copy.
    files.setSearchPaths({dir / "extra"});
    std::filesystem::create_directories(dir / "extra/Ui");
    EXPECT_EQ(files.getStringFromFile("Ui/panel.png"), "base panel");
    ASSERT_TRUE(files.writeStringToFile("extra panel", dir / "extra/Ui/panel.png"));
    EXPECT_EQ(files.getStringFromFile("Ui/panel.png"), "extra panel");
    ASSERT_TRUE(files.removeFile(dir / "extra/Ui/panel.png"));
    EXPECT_EQ(files.getStringFromFile("Ui/panel.png"), "base panel");
    EXPECT_FALSE(files.removeFile("never-there.txt"));
}

TEST_F(FileUtilsTest, AnswersAreKeptUntilTheFileLayerChangesOrForgetsThem) {
    EXPECT_TRUE(files.isFileExist("csv/level.csv"));
    EXPECT_FALSE(files.isFileExist("behind.txt"));
    // Changed behind the file layer's back: the kept answers stand, the disk is not asked again.
    std::filesystem::remove(dir / "assets/csv/level.csv");
    dir.write("assets/behind.txt", "behind");
    EXPECT_TRUE(files.isFileExist("csv/level.csv"));
    EXPECT_FALSE(files.isFileExist("behind.txt"));
    files.forgetFileAnswers();
    EXPECT_FALSE(files.isFileExist("csv/level.csv"));
    EXPECT_TRUE(files.isFileExist("behind.txt"));

    // Any write through the file layer drops them, so the game never reads a stale answer about
    // a file it wrote or removed itself.
    std::filesystem::remove(dir / "assets/behind.txt");
    // The write concerns csv/level.csv, yet the answer for behind.txt is asked anew as well: a
    // write drops all kept answers, not just the one for its own name.
    ASSERT_TRUE(files.writeStringToFile("1,100\n", "csv/level.csv"));
    EXPECT_FALSE(files.isFileExist("behind.txt"));
    EXPECT_EQ(files.getStringFromFile("csv/level.csv"), "1,100\n");
}

TEST_F(FileUtilsTest, WritesReplaceWholeFilesAndNeverLeaveTheAssetRoot) {
    // The explicit length is needed because the string begins with a zero byte. Its 5 bytes
    // replace a 12-byte file, so leftovers of the old content would show in the comparison.
    std::string binary("\x00\x01\xff\r\n", 5);
    ASSERT_TRUE(files.writeDataToFile(std::vector<uint8_t>(binary.begin(), binary.end()), "csv/level.csv"));
    EXPECT_EQ(files.getStringFromFile("csv/level.csv"), binary);
    ASSERT_TRUE(files.writeStringToFile("", "csv/level.csv"));
    // Starting from false proves that the call itself reports success for an empty file.
    bool ok = false;
    EXPECT_EQ(files.getStringFromFile("csv/level.csv", &ok), "");
    EXPECT_TRUE(ok);
    // No .part file may remain beside the target after a finished write.
    EXPECT_FALSE(std::filesystem::exists(dir / "assets/csv/level.csv.part"));

    std::vector<std::string> lines;
    // The sink refers to the local vector, so it is reset before the vector goes out of scope. Two
    // climbing names and one missing folder make the three lines counted below.
    eng::setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(files.writeStringToFile("x", "../outside.txt"));
    EXPECT_FALSE(files.removeFile("../outside.txt"));
    EXPECT_FALSE(files.writeStringToFile("x", "no-such-folder/file.txt"));
    eng::setLogSink(nullptr);
    EXPECT_EQ(files.getStringFromFile(dir / "outside.txt"), "secret");
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_FALSE(files.isFileExist("no-such-folder/file.txt"));
}

TEST_F(FileUtilsTest, RelativeNamesNeverLeaveTheAssetRoot) {
    std::vector<std::string> lines;
    eng::setLogSink([&](const std::string& line) { lines.push_back(line); });
    struct Case {
        const char* name;
        const char* expected;  // relative to the temp folder, or "" for refused / missing
    } cases[] = {
        {"../outside.txt", ""},
        {"Ui/../../outside.txt", ""},
        {"Ui/../csv/level.csv", "assets/csv/level.csv"},
        {"./csv//level.csv", "assets/csv/level.csv"},
        {"..", ""},
        {"", ""},
        {"Ui", ""},  // a folder is not a file
    };
    for (const auto& c : cases) {
        // An empty expectation has to stay empty. Joined to the temp folder it would become a path
        // and no longer mean "not found".
        std::string want = *c.expected ? dir / c.expected : "";
        EXPECT_EQ(files.fullPathForFilename(c.name), want) << c.name;
    }
    EXPECT_TRUE(files.getDataFromFile("../outside.txt").empty());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("../outside.txt"), std::string::npos) << lines.front();

    // A search path that climbs out is ignored as well.
    files.setSearchPaths({"../"});
    EXPECT_TRUE(files.getSearchPaths().empty());
    EXPECT_FALSE(files.isFileExist("outside.txt"));
    eng::setLogSink(nullptr);

    // Absolute names are the program's own choice and are taken as they are.
    EXPECT_EQ(files.getStringFromFile(dir / "outside.txt"), "secret");
}

TEST_F(FileUtilsTest, ReadsBytesExactlyAndTellsEmptyFromMissing) {
    std::string binary("\x00\x01\xff\r\n\x1a", 6);
    dir.write("assets/blob.bin", binary);
    bool ok = false;
    auto bytes = files.getDataFromFile("blob.bin", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes, std::vector<uint8_t>(binary.begin(), binary.end()));

    std::string big(100000, 'x');
    // Every seventh byte takes a value from 0 to 250, zero included, so a read that stops at a
    // zero byte or loses part of the file gives a different string.
    for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i % 251);
    dir.write("assets/big.bin", big);
    EXPECT_EQ(files.getStringFromFile("big.bin", &ok), big);
    EXPECT_TRUE(ok);

    EXPECT_EQ(files.getStringFromFile("empty.txt", &ok), "");
    EXPECT_TRUE(ok);
    // The text is "" both here and for the empty file above. Only the flag, which must go from
    // true back to false, tells them apart.
    EXPECT_EQ(files.getStringFromFile("missing.txt", &ok), "");
    EXPECT_FALSE(ok);
}

TEST_F(FileUtilsTest, WritablePathFollowsTheUserDataFolder) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copies are taken before the first setenv, which may invalidate the pointers. The pointers
    // themselves are later used only to tell whether a variable was set.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    EXPECT_EQ(files.getWritablePath(), dir / "xdg/orbela/");
    // Nothing in the test creates this folder, so asking for the writable path must have done it.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/orbela"));

    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(eng::FileUtils::defaultWritablePath(), dir / "home/.local/share/orbela/");
    // XDG says a relative value is to be ignored.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(eng::FileUtils::defaultWritablePath(), dir / "home/.local/share/orbela/");

    files.setWritablePath(dir / "chosen");
    // A chosen folder gets the closing slash added, so callers can append a file name directly.
    EXPECT_EQ(files.getWritablePath(), dir / "chosen/");

    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}

}  // namespace

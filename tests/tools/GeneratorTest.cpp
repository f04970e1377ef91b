// The picture generators: two runs give the same SVGs byte for byte, a run that changes nothing
// leaves every file untouched (so the build rasterises nothing again), and "--list" names exactly
// the files a run writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string capture(const std::string& command, int& status) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  status = pclose(p);
  return out;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> filesUnder(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).string());
  return out;
}

}  // namespace

TEST(Generators, RunsRepeatExactlyAndRewriteNothingUnchanged) {
  for (const char* gen : {"balls.py", "realms.py", "effects.py"}) {
    SCOPED_TRACE(gen);
    std::string script = std::string(ORBELA_SOURCE_DIR) + "/assets/art/gen/" + gen;
    test::TempDir a, b;
    int status = 0;
    std::string listing = capture(std::string(ORBELA_PYTHON) + " " + script + " --list", status);
    ASSERT_EQ(status, 0) << listing;
    std::set<std::string> listed;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) listed.insert(line);
    ASSERT_FALSE(listed.empty());

    ASSERT_EQ(0, (capture(std::string(ORBELA_PYTHON) + " " + script + " " + a.path(), status), status));
    ASSERT_EQ(0, (capture(std::string(ORBELA_PYTHON) + " " + script + " " + b.path(), status), status));
    EXPECT_EQ(filesUnder(a.path()), listed);
    for (const std::string& rel : listed) ASSERT_EQ(slurp(fs::path(a.path()) / rel), slurp(fs::path(b.path()) / rel)) << rel;

    // Age every file, run again: nothing may be rewritten.
    auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string& rel : listed) fs::last_write_time(fs::path(a.path()) / rel, old);
    ASSERT_EQ(0, (capture(std::string(ORBELA_PYTHON) + " " + script + " " + a.path(), status), status));
    for (const std::string& rel : listed) EXPECT_EQ(fs::last_write_time(fs::path(a.path()) / rel), old) << rel;
  }
}

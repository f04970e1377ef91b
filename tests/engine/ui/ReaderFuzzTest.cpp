// The readers of outside files fed damaged copies of good ones: each either builds something or
// says why in the log, and never crashes (run these under the sanitizers too).
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "engine/anim/AnimationData.h"
#include "engine/anim/AnimationDataManager.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/ui/LayoutReader.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

// Reads the whole file in binary mode so that no byte is translated. A file that cannot be opened
// gives an empty string, which the callers assert against.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(ORBELA_SOURCE_DIR) + "/tests/engine/fixtures/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Flips, drops, repeats or cuts a few bytes.
std::string damage(const std::string& good, std::mt19937& rng) {
    std::string s = good;
    // One to four edits; the loop ends early once the string is empty, because the remainder by a
    // size of zero is undefined.
    int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits && !s.empty(); ++e) {
        std::size_t at = rng() % s.size();
        switch (rng() % 4) {
            case 0: s[at] = char(rng() % 256); break;
            // Removes 1 to 8 bytes, fewer near the end: with 10 bytes, at = 8 and a count of 5,
            // only 2 go.
            case 1: s.erase(at, 1 + rng() % 8); break;
            case 2: s.insert(at, s.substr(at, 1 + rng() % 16)); break;
            // Keeps the first `at` bytes, so at = 0 empties the string.
            default: s.resize(at); break;
        }
    }
    return s;
}

class ReaderFuzz : public eng::test::UiTest {};

TEST_F(ReaderFuzz, DamagedLayoutsBuildOrSayWhy) {
    std::string good = readFixture("ui/sample.csb");
    ASSERT_FALSE(good.empty());
    // The fixed seed makes every run damage the text in the same way, so the round number printed
    // on failure is enough to repeat it.
    std::mt19937 rng(1234);
    for (int i = 0; i < 400; ++i) {
        logLines.clear();
        std::string bad = damage(good, rng);
        eng::Node* root = eng::ui::LayoutReader::createNodeFromText(bad, "fuzz.csb");
        // A built tree may still have logged something, such as a missing picture, so the log is
        // checked only on refusal.
        if (!root) {
            EXPECT_FALSE(logLines.empty()) << i;
        }
        // Drains the pool each round so that released trees do not pile up over 400 rounds.
        eng::AutoreleasePool::current().drain();
    }
}

TEST_F(ReaderFuzz, DamagedParticleFilesParseOrSayWhy) {
    std::string good = readFixture("particles/burst.plist");
    ASSERT_FALSE(good.empty());
    std::mt19937 rng(99);
    for (int i = 0; i < 2000; ++i) {
        // Fresh for each round, so values from an earlier success cannot satisfy the checks below.
        eng::ParticleConfig c;
        std::string error;
        if (!eng::ParticleConfig::fromPlist(damage(good, rng), c, &error)) {
            EXPECT_FALSE(error.empty()) << i;
        } else {
            // Damage can alter digits and still parse, so accepted values must keep to their
            // ranges.
            EXPECT_GT(c.maxParticles, 0) << i;
            EXPECT_GE(c.life, 0) << i;
        }
    }
}

TEST_F(ReaderFuzz, DamagedAnimationFilesLoadOrSayWhy) {
    std::string good = R"({"format": "orbela-anim", "version": 1, "animations": [
      {"name": "a", "parts": [{"name": "p", "z": 1}, {"name": "q"}],
       "movements": [{"name": "m", "frameDuration": 3, "loop": true, "scale": 0.5,
         "frames": [{"p": {"frame": "x.png", "x": 1, "scale": 2}}, {"q": {"file": "y.png", "opacity": 9}}]}]}]})";
    std::mt19937 rng(7);
    // Lives across rounds although the manager is new in each one: a repeated line is expected to
    // stay silent even from another manager.
    std::set<std::string> said;
    for (int i = 0; i < 2000; ++i) {
        logLines.clear();
        eng::AnimationDataManager m;
        const std::string bad = damage(good, rng);
        if (!m.addAnimationText(bad, "fuzz.csb")) {
            // One line, or none when the same fault of the same file was told before.
            std::vector<eng::AnimationData> unused;
            std::string why;
            // Parses the same text directly to learn the reason that the manager's line must end
            // with.
            ASSERT_FALSE(eng::parseAnimationFile(bad, unused, &why));
            const std::string line = "animation: cannot load 'fuzz.csb': " + why;
            if (said.count(line)) {
                EXPECT_TRUE(logLines.empty()) << i;
            } else {
                ASSERT_EQ(logLines.size(), 1u) << i;
                EXPECT_EQ(logLines[0], line) << i;
                said.insert(line);
            }
        } else if (auto a = m.getAnimationData("a")) {
            // Reached only if the name "a" survived the damage; accepted text without it is no
            // failure.
            for (const auto& mv : a->movements) {
                EXPECT_FALSE(mv.frames.empty());
                EXPECT_GE(mv.frameDuration, 1);
                EXPECT_GT(mv.scale, 0);
            }
        }
    }
}

}  // namespace

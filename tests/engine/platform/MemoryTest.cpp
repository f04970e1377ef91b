// A freed picture's pixels go back to the system at once: once returnBigBlocksToSystem() has run,
// every block of a map page's size or a text's is a mapping of its own, not a piece of a heap that
// keeps its highest mark after the map pages leave.
#include <gtest/gtest.h>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/platform/Memory.h"

namespace {

#if defined(__GLIBC__)
TEST(Memory, PictureSizedBlocksAreMappingsOfTheirOwnAndLeaveWhenFreed) {
    eng::returnBigBlocksToSystem();
    struct Case {
        const char* what;
        std::size_t bytes;
        bool ownMapping;
    };
    const Case cases[] = {
        {"a map page's pixels, 640 x 360", 640u * 360u * 4u, true},
        {"a long text's pixels, 600 x 120", 600u * 120u * 4u, true},
        {"a realm background, 1280 x 960", 1280u * 960u * 4u, true},
        {"a small text, 64 x 32", 64u * 32u * 4u, false},
    };
    for (const Case& c : cases) {
        const std::size_t before = mallinfo2().hblks;
        void* block = std::malloc(c.bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(mallinfo2().hblks, before + (c.ownMapping ? 1 : 0)) << c.what;
        std::free(block);
        EXPECT_EQ(mallinfo2().hblks, before) << c.what << ": the freed block stays mapped";
    }
}
#endif

}  // namespace

// The keyed archive: what the packer writes, the loader reads back only with the same key.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/backend/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/SheetArchive.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/TempDir.h"

namespace eng::test {
namespace {

const SheetKey kKey{{0x5e1a07c3u, 0x9b24d816u, 0x3c7f0e5au, 0xd4820b91u}};

// Only the middle row varies, x * 50 giving 0 to 200 in red, which stays within a byte; the cache
// test looks for 150 at (3, 1).
std::vector<uint8_t> somePng() {
    Image img(5, 3, {0, 0, 0, 255});
    for (int x = 0; x < 5; ++x) img.set(x, 1, {uint8_t(x * 50), 100, 200, 255});
    std::vector<uint8_t> png;
    EXPECT_TRUE(encodePng(img, png));
    return png;
}

TEST(SheetArchive, RoundTripsAndHidesThePayload) {
    std::vector<uint8_t> png = somePng();
    std::vector<uint8_t> archive = encodeSheetArchive(png, kKey);
    // The header is 8 bytes: four of magic and four of length. The ASSERT guards the fixed indexes
    // below.
    ASSERT_GT(archive.size(), 8u);
    EXPECT_EQ(std::memcmp(archive.data(), "OBZ1", 4), 0);
    // The length is stored low byte first and counts the PNG before compression. The cast keeps a
    // high top byte from being shifted into the sign bit of an int.
    uint32_t n = archive[4] | archive[5] << 8 | archive[6] << 16 | uint32_t(archive[7]) << 24;
    EXPECT_EQ(n, png.size());
    // Keyed: the zlib header (0x78) is not visible in the clear.
    std::vector<uint8_t> plain(archive.begin() + 8, archive.end());
    // Despite the names, plain holds the payload as stored, still keyed, and unkeyed is the copy
    // from which applying the stream once more removes the key. Starting at 8 leaves the header
    // alone.
    std::vector<uint8_t> unkeyed = archive;
    applySheetKeyStream(unkeyed, 8, kKey);
    EXPECT_EQ(unkeyed[8], 0x78);
    EXPECT_NE(plain, std::vector<uint8_t>(unkeyed.begin() + 8, unkeyed.end()));

    auto back = decodeSheetArchive(archive, kKey);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, png);
}

TEST(SheetArchive, KeyStreamFollowsXorshift128) {
    // First word of the stream for state (1, 2, 3, 4): t = 1 ^ (1 << 11) = 2049;
    // w = 4 ^ (4 >> 19) ^ 2049 ^ (2049 >> 8) = 4 ^ 2049 ^ 8 = 2061.
    for (SheetKey key : {SheetKey{{1, 2, 3, 4}}, SheetKey{{0, 0, 0, 0}}}) {
        // Zero bytes take on the stream itself, so the result can be read off: 2061 is 0x080d,
        // stored low byte first as 0d 08 00 00.
        std::vector<uint8_t> bytes(4, 0);
        applySheetKeyStream(bytes, 0, key);
        EXPECT_EQ(bytes, (std::vector<uint8_t>{0x0d, 0x08, 0x00, 0x00}));
    }
}

TEST(SheetArchive, RefusesWrongKeysAndDamage) {
    std::vector<uint8_t> archive = encodeSheetArchive(somePng(), kKey);
    SheetKey wrong = kKey;
    // One changed bit in one word is the nearest a wrong key can be to the right one.
    wrong.words[3] ^= 1;
    std::vector<uint8_t> truncated(archive.begin(), archive.end() - 3);
    std::vector<uint8_t> badMagic = archive;
    badMagic[0] = 'X';
    std::vector<uint8_t> badLength = archive;
    badLength[4] ^= 1;
    std::vector<uint8_t> flipped = archive;
    // The midpoint lies past the 8-byte header, so this damages the payload itself.
    flipped[archive.size() / 2] ^= 0x40;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        SheetKey key;
    } cases[] = {{"wrong key", archive, wrong},
                 {"truncated", truncated, kKey},
                 {"bad magic", badMagic, kKey},
                 {"bad length", badLength, kKey},
                 {"flipped bit", flipped, kKey},
                 {"empty", {}, kKey}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decodeSheetArchive(c.bytes, c.key, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(SheetArchive, AHeaderClaimingMoreThanTheBodyCanHoldIsRefusedUpFront) {
    std::vector<uint8_t> archive = encodeSheetArchive(somePng(), kKey);
    // A few damaged header bytes must not cost hundreds of megabytes before the refusal.
    std::vector<uint8_t> huge = archive;
    huge[4] = 0, huge[5] = 0, huge[6] = 0, huge[7] = 12;  // 192 MiB
    std::vector<uint8_t> tiny = {'O', 'B', 'Z', '1', 0xff, 0xff, 0xff, 0x00, 0x78};
    for (const auto* bytes : {&huge, &tiny}) {
        std::string error;
        EXPECT_FALSE(decodeSheetArchive(*bytes, kKey, &error));
        // The exact text shows that the length check refused the archive, and not a later failure
        // while unpacking.
        EXPECT_EQ(error, "bad length in the header");
    }
    std::string error;
    // The intact archive must still pass, so the limit on the claimed length cannot be made too
    // tight.
    EXPECT_TRUE(decodeSheetArchive(archive, kKey, &error)) << error;
}

TEST(SheetArchive, ParsesTheBuildKey) {
    // Words may be hex or decimal and may have spaces around them; the last one is kKey's fourth
    // word in decimal.
    auto k = parseSheetKey("0x5e1a07c3,0x9b24d816, 0x3c7f0e5a ,3565292433");
    ASSERT_TRUE(k);
    EXPECT_EQ(*k, kKey);
    // These include too few and too many words, a word that is no number, one that needs 33 bits,
    // and the wrong separator.
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,2,x,4", "0x1ffffffff,1,2,3", "1;2;3;4"})
        EXPECT_FALSE(parseSheetKey(bad)) << bad;
    // The build's own key is four words.
    SheetKey build{{ORBELA_SHEET_KEY}};
    EXPECT_NE(build, SheetKey{});
}

TEST(SheetArchive, TextureCacheLoadsItOnlyWithTheRightKey) {
    ::test::TempDir dir;
    auto path = dir / "game.pvr.ccz";
    {
        std::vector<uint8_t> archive = encodeSheetArchive(somePng(), kKey);
        // The temporary stream closes at the end of the statement, so the whole file is written
        // out before a cache opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(archive.data()), archive.size());
    }
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    {
        TextureCache cache;
        SheetKey wrong{{1, 2, 3, 4}};
        cache.setArchiveKey(wrong);
        EXPECT_EQ(cache.addImage(path), nullptr);
        EXPECT_EQ(cache.getTextureCount(), 0u);
        EXPECT_EQ(lines.size(), 1u);
    }
    {
        TextureCache cache;
        cache.setArchiveKey(kKey);
        Texture* t = cache.addImage(path);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelsWide(), 5);
        EXPECT_EQ(t->getImage().at(3, 1), (Color4B{150, 100, 200, 255}));
    }
    setLogSink(nullptr);
    // Still the one line from the refused load: a good load logs nothing.
    EXPECT_EQ(lines.size(), 1u);
    // Releases autoreleased objects now, so none are carried over into the next test.
    AutoreleasePool::current().drain();
}

TEST(SheetArchive, SheetWithAWrongKeyIsNotAddedAndSaysSoOnce) {
    ::test::TempDir dir;
    {
        std::vector<uint8_t> archive = encodeSheetArchive(somePng(), kKey);
        dir.write("Ui/game.pvr.ccz", std::string(archive.begin(), archive.end()));
    }
    dir.write("Ui/game.plist", R"(<plist version="1.0"><dict>
      <key>texture</key><string>Ui/game.pvr.ccz</string>
      <key>frames</key><dict><key>shadow.png</key><dict><key>x</key><integer>0</integer>
        <key>y</key><integer>0</integer><key>w</key><integer>5</integer><key>h</key><integer>3</integer></dict></dict>
    </dict></plist>)");
    auto resolve = [&](const std::string& name) { return dir / name; };
    for (bool rightKey : {false, true}) {
        std::vector<std::string> lines;
        setLogSink([&](const std::string& l) { lines.push_back(l); });
        TextureCache textures;
        textures.setPathResolver(resolve);
        textures.setArchiveKey(rightKey ? kKey : SheetKey{{9, 9, 9, 9}});
        SpriteFrameCache frames(textures);
        frames.setPathResolver(resolve);
        EXPECT_EQ(frames.addSpriteFramesWithFile("Ui/game.plist"), rightKey);
        setLogSink(nullptr);
        // The plist is the same in both passes, so a refused texture must also keep its frames out
        // of the cache.
        EXPECT_EQ(frames.getSpriteFrameByName("shadow.png") != nullptr, rightKey);
        EXPECT_EQ(lines.size(), rightKey ? 0u : 1u);
        // EXPECT_EQ above does not stop the test, so the emptiness check is what keeps lines[0] in
        // range.
        if (!rightKey && !lines.empty()) {
            EXPECT_NE(lines[0].find("Ui/game.pvr.ccz"), std::string::npos) << lines[0];
        }
        AutoreleasePool::current().drain();
    }
}

}  // namespace
}  // namespace eng::test

// Texture cache (at once and in the background) and the sprite-frame cache fed by a sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <zlib.h>

#include "engine/backend/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/TempDir.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// Runs a texture cache of its own against a temporary folder, without the director, and collects
// the log lines so that tests can check what was reported as well as what was returned.
class CacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir.path();
        fs::create_directories(root / "temp");
        fs::create_directories(root / "Ui");
        // A name that is not there resolves to an empty path. A folder does exist, so its name
        // passes here and has to be refused by the loader itself.
        cache.setPathResolver([this](const std::string& name) {
            fs::path p = root / name;
            return fs::exists(p) ? p.string() : std::string();
        });
        setLogSink([this](const std::string& l) { logLines.push_back(l); });
    }
    void TearDown() override {
        // The sink writes into a member of this fixture, so it is removed before the members are
        // destroyed.
        setLogSink(nullptr);
        AutoreleasePool::current().drain();
    }
    // A failed assertion here returns from this helper only, not from the test that called it. The
    // data is PNG whatever ending the name has.
    void writePicture(const std::string& name, int w, int h, Color4B c) {
        ASSERT_TRUE(savePng(Image(w, h, c), (root / name).string()));
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the next line reads it.
    void writeText(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }

    ::test::TempDir dir;
    fs::path root;
    TextureCache cache;
    std::vector<std::string> logLines;
};

// A good file is decoded once and then shared. Each kind of bad one returns null, adds one log
// line and leaves nothing in the cache.
TEST_F(CacheTest, LoadsOnceAndReportsMissingAndBrokenFiles) {
    writePicture("temp/a.png", 3, 2, {1, 2, 3, 255});
    writeText("temp/broken.png", "not a picture");
    Texture* a = cache.addImage("temp/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.addImage("temp/a.png"), a);
    EXPECT_EQ(a->getContentSize(), (Size{3, 2}));
    EXPECT_EQ(cache.addImage("temp/missing.png"), nullptr);
    EXPECT_EQ(cache.addImage("temp/broken.png"), nullptr);
    // A sheet naming a folder as its texture once threw out of the reader.
    EXPECT_EQ(cache.addImage("Ui"), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 1u);
    // The lines come in the order of the calls: the missing file, the broken one, then the folder,
    // which is why the last is checked for the folder's name.
    ASSERT_EQ(logLines.size(), 3u);
    EXPECT_NE(logLines[2].find("\"Ui\""), std::string::npos) << logLines[2];
}

// A PNG whose picture data stops short, each chunk still whole and checked: the chunks say nothing
// is wrong, only the decoder finds the rows missing.
std::string pngWithShortData(const std::string& png) {
    // The first eight bytes are the PNG signature, which is copied unchanged.
    std::string out = png.substr(0, 8);
    // A chunk is a 4 byte length, a 4 byte type, the data and a 4 byte checksum, so 12 bytes is
    // the smallest one that can still follow.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        // Goes through an unsigned byte first, since a plain char may be signed and values above
        // 127 would then spread ones into the upper bits.
        const auto byte = [&](std::size_t i) { return uint32_t(uint8_t(png[i])); };
        uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        std::string type = png.substr(at + 4, 4), data = png.substr(at + 8, length);
        // Only the picture data is halved. The header and end chunks stay as they are, so the file
        // still looks complete from outside.
        if (type == "IDAT") data.resize(data.size() / 2);
        std::string chunk = type + data;
        // PNG's checksum covers the type and the data but not the length, so it is worked out
        // again over the shortened data.
        uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), uInt(chunk.size())));
        auto put32 = [&out](uint32_t v) {
            for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
        };
        put32(uint32_t(data.size()));
        out += chunk;
        put32(crc);
        // Steps by the length read from the input, not the shortened one, to land on the next
        // chunk of the source.
        at += 12 + length;
    }
    return out;
}

// A picture cut short is refused with a line naming it and why, instead of showing its top half.
TEST_F(CacheTest, ATruncatedPictureIsRefusedWithALine) {
    // Reads a sample picture from the source tree in binary mode. A file that cannot be opened
    // comes back as an empty string.
    auto corpus = [](const std::string& name) {
        std::ifstream in(std::string(ORBELA_SOURCE_DIR) + "/fuzz/corpus/image/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string jpeg = corpus("small.jpg"), progressive = corpus("progressive.jpg");
    // Stops the test if the sample could not be read, before bytes are cut from its end: taking 40
    // from a length of zero would wrap round.
    ASSERT_GT(jpeg.size(), 200u);
    // A busy pattern compresses badly, so the PNG is mostly picture data and a cut at half its
    // length falls within that data.
    Image noise(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) noise.set(x, y, {uint8_t(x * 37 ^ y * 11), uint8_t(x * y), uint8_t(y * 53), 255});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(encodePng(noise, bytes));
    const std::string png(bytes.begin(), bytes.end());
    writeText("temp/whole.jpg", jpeg);
    writeText("temp/whole.png", png);
    // Cut inside its picture data, or by its end marker alone.
    writeText("temp/cut.jpg", jpeg.substr(0, jpeg.size() - 40));
    // A JPEG closes with a two byte marker, so this removes the marker and leaves the picture data
    // whole.
    writeText("temp/no-end.jpg", jpeg.substr(0, jpeg.size() - 2));
    writeText("temp/cut-progressive.jpg", progressive.substr(0, progressive.size() - 40));
    writeText("temp/cut.png", png.substr(0, png.size() / 2));
    writeText("temp/short-data.png", pngWithShortData(png));
    // The uncut files load first, which shows that the refusals below are due to the cuts.
    ASSERT_NE(cache.addImage("temp/whole.jpg"), nullptr);
    ASSERT_NE(cache.addImage("temp/whole.png"), nullptr);
    for (const char* name : {"temp/cut.jpg", "temp/no-end.jpg", "temp/cut-progressive.jpg", "temp/cut.png",
                             "temp/short-data.png"}) {
        SCOPED_TRACE(name);
        // Emptied for each name, so the count that follows covers this file's line alone.
        logLines.clear();
        EXPECT_EQ(cache.addImage(name), nullptr);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(std::string("cannot load \"") + name + "\": "), std::string::npos) << logLines[0];
    }
    EXPECT_EQ(cache.getTextureCount(), 2u);
}

// Starts loads in the background and checks that their results reach the cache only when the
// calling thread waits for them.
TEST_F(CacheTest, BackgroundLoadsJoinOnTheMainThread) {
    // The names end in .jpg but the files hold PNG data, so the load must go by the content. The
    // red value, 30 to 180, tells the pictures apart.
    for (int i = 1; i <= 6; ++i) writePicture("temp/scetion" + std::to_string(i) + ".jpg", 16, 16, {uint8_t(i * 30), 0, 0, 255});
    writeText("temp/bad.png", "nope");
    for (int i = 1; i <= 6; ++i) cache.addImageAsync("temp/scetion" + std::to_string(i) + ".jpg");
    cache.addImageAsync("temp/scetion1.jpg");  // already loading: no second job
    cache.addImageAsync("temp/bad.png");
    cache.addImageAsync("temp/missing.png");
    // Six pictures and the broken file make seven. The repeated name joins the job already
    // running, and the missing file never becomes pending.
    EXPECT_EQ(cache.getPendingAsyncCount(), 7u);
    // Nothing joins until the main thread adopts it.
    EXPECT_EQ(cache.getTextureForKey("temp/scetion1.jpg"), nullptr);
    cache.waitForAsyncLoads();
    EXPECT_EQ(cache.getPendingAsyncCount(), 0u);
    for (int i = 1; i <= 6; ++i) {
        Texture* t = cache.getTextureForKey("temp/scetion" + std::to_string(i) + ".jpg");
        ASSERT_NE(t, nullptr) << i;
        // PNG keeps colours exactly, so the red value must match in full. It also shows that each
        // result was stored under its own name.
        EXPECT_EQ(t->getImage().at(4, 4).r, i * 30);
    }
    EXPECT_EQ(cache.getTextureForKey("temp/bad.png"), nullptr);
    EXPECT_EQ(logLines.size(), 2u);  // the missing file and the broken one
}

// A texture counts as unused when nothing but the cache holds it.
TEST_F(CacheTest, UnusedTexturesCanBeDropped) {
    writePicture("temp/a.png", 2, 2, {1, 2, 3, 255});
    writePicture("temp/b.png", 2, 2, {1, 2, 3, 255});
    RefPtr<Texture> held(cache.addImage("temp/a.png"));
    cache.addImage("temp/b.png");
    // The pool may still hold the second texture from its load, and that would make it look used.
    AutoreleasePool::current().drain();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("temp/a.png"), held.get());
    EXPECT_EQ(cache.getTextureForKey("temp/b.png"), nullptr);
}

// A backend that lost every uploaded copy: each picture uploads again, and one that dropped its
// pixels gets them back from its file with its band laid over them as it was: the rows written
// before the drop, the writes after it (the last one where two covered the same place), and the
// level shelf. A picture no file can give again is counted and said.
TEST_F(CacheTest, AfterTheLostCopiesEachPictureIsMadeAgainAsItWas) {
    // The setting is static and shared by all textures. The destructor resets it even when a
    // failed assertion leaves the test early.
    struct KeepWrites {
        KeepWrites() { Texture::setKeepsWritesAfterRelease(true); }
        ~KeepWrites() { Texture::setKeepsWritesAfterRelease(false); }
    } keep;
    writePicture("Ui/sheet.png", 16, 8, {10, 20, 30, 255});
    RefPtr<Texture> sheet(cache.addImage("Ui/sheet.png"));
    // The band brings the sheet from 8 to 32 rows, the height checked after the restore.
    ASSERT_TRUE(sheet && sheet->reserveBand(24));
    // A copy taken before anything is written, to compare the file's own rows with later.
    const Image file = sheet->getImage();
    const PixelRect early = sheet->allocateInBand(4, 4);
    sheet->writePixels(early.x, early.y, Image(4, 4, {200, 0, 0, 255}));
    // No renderer runs here, so an empty device texture takes the part of the uploaded copy.
    sheet->setDeviceTexture(std::make_unique<DeviceTexture>());
    sheet->setPixelsReleasable(true);
    // From here on the texture has no pixels of its own, and the writes below must be remembered
    // apart to survive the loss.
    sheet->releasePixels();
    const PixelRect late = sheet->allocateInBand(3, 2);
    sheet->writePixels(late.x, late.y, Image(3, 2, {0, 200, 0, 255}));
    sheet->writePixels(late.x, late.y, Image(3, 2, {0, 0, 200, 255}));  // the same place again
    const PixelRect shelf = sheet->allocateInLevelShelf(5, 3);
    ASSERT_FALSE(shelf.empty());
    sheet->writePixels(shelf.x, shelf.y, Image(5, 3, {90, 90, 0, 255}));
    sheet->takePatches();  // uploaded

    // This one never drops its pixels, so it only needs a new upload even though no file is behind
    // it.
    RefPtr<Texture> made(Texture::createWithImage(Image(2, 2, {1, 1, 1, 255}), "made in play"));
    made->setDeviceTexture(std::make_unique<DeviceTexture>());
    // Its pixels are dropped and its name leads to no file, so it is the one picture that cannot
    // come back.
    RefPtr<Texture> bare(Texture::createWithImage(Image(2, 2, {1, 1, 1, 255}), "no file"));
    bare->setPixelsReleasable(true);
    bare->releasePixels();

    logLines.clear();
    // The result counts the pictures that could not be restored, here just the one without a file.
    EXPECT_EQ(cache.restoreAfterDeviceLoss(), 1u);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("\"no file\""), std::string::npos) << logLines[0];
    EXPECT_EQ(made->getDeviceTexture(), nullptr) << "uploaded again at the next draw";
    EXPECT_TRUE(made->hasPixels());
    ASSERT_TRUE(sheet->hasPixels());
    EXPECT_EQ(sheet->getDeviceTexture(), nullptr);
    // The remembered writes are already part of the restored pixels, so none are left to send
    // separately.
    EXPECT_FALSE(sheet->hasPatches());
    const Image& back = sheet->getImage();
    ASSERT_EQ(back.width, 16);
    ASSERT_EQ(back.height, 32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(back.at(x, y), file.at(x, y)) << x << "," << y;
    struct Spot {
        PixelRect at;
        Color4B colour;
    };
    for (const Spot& spot : {Spot{early, {200, 0, 0, 255}}, Spot{late, {0, 0, 200, 255}}, Spot{shelf, {90, 90, 0, 255}}}) {
        SCOPED_TRACE(std::to_string(spot.at.x) + "," + std::to_string(spot.at.y));
        // The first and last texels of each place are checked. For the 3 x 2 place those are its
        // corner and the texel 2 to the right and 1 down, so a shifted or cut patch would show.
        EXPECT_EQ(back.at(spot.at.x, spot.at.y), spot.colour);
        EXPECT_EQ(back.at(spot.at.x + spot.at.w - 1, spot.at.y + spot.at.h - 1), spot.colour);
    }
    EXPECT_EQ(back.at(15, 31), (Color4B{0, 0, 0, 0})) << "the band's free texels stay clear";
}

// Writes after the drop that overlap keep the last one on top, whatever their order; and however many
// level pictures come and go on the shelf, what is kept for them stays within the band's own size.
TEST_F(CacheTest, WritesKeptAfterTheDropShowTheLastAndStayWithinTheBand) {
    struct KeepWrites {
        KeepWrites() { Texture::setKeepsWritesAfterRelease(true); }
        ~KeepWrites() { Texture::setKeepsWritesAfterRelease(false); }
    } keep;
    writePicture("Ui/sheet.png", 64, 8, {10, 20, 30, 255});
    RefPtr<Texture> sheet(cache.addImage("Ui/sheet.png"));
    ASSERT_TRUE(sheet && sheet->reserveBand(32));
    // Measured while the pixels are still held, to compare with the size after they have been
    // restored.
    const std::size_t before = sheet->getMemoryBytes();
    sheet->setPixelsReleasable(true);
    sheet->releasePixels();
    const Color4B red{200, 0, 0, 255}, green{0, 200, 0, 255}, blue{0, 0, 200, 255};
    // Red covers x 0 to 19 and y 8 to 17, green x 10 to 29 and y 12 to 15, blue x 12 to 15 and y
    // 13 to 14. The smallest lies inside both others, so sorting the writes by size or place would
    // show the wrong colour.
    sheet->writePixels(0, 8, Image(20, 10, red));    // a large one
    sheet->writePixels(10, 12, Image(20, 4, green));  // over part of it and beyond
    sheet->writePixels(12, 13, Image(4, 2, blue));    // inside the first, where the second lies on top
    for (int round = 0; round < 300; ++round) {
        // The sizes run from 3 x 2 to 13 x 6 in changing pairs, so a kept write seldom has the
        // same size as the one before it.
        const PixelRect at = sheet->allocateInLevelShelf(3 + round % 11, 2 + round % 5);
        ASSERT_FALSE(at.empty()) << round;
        sheet->writePixels(at.x, at.y, Image(at.w, at.h, {uint8_t(round), 90, 0, 255}));
        // The place is given back at once, so every round finds room, and what it wrote no longer
        // has to be kept.
        sheet->releaseFromLevelShelf(at);
    }
    sheet->takePatches();
    // The band is 64 * 32 * 4 = 8192 bytes, and an eighth more allows 9216. Keeping all 300 writes
    // would go well past that.
    EXPECT_LE(sheet->getMemoryBytes(), 64u * 32 * 4 + 64u * 32 * 4 / 8) << "about the band's own size";
    EXPECT_EQ(cache.restoreAfterDeviceLoss(), 0u);
    ASSERT_TRUE(sheet->hasPixels());
    const Image& back = sheet->getImage();
    EXPECT_EQ(back.at(1, 9), red);
    // Inside both red and green, where green was written later. The next point lies beyond red's
    // right edge and shows that green was kept whole.
    EXPECT_EQ(back.at(11, 12), green);
    EXPECT_EQ(back.at(25, 15), green);
    EXPECT_EQ(back.at(13, 14), blue) << "the last write shows";
    // Just above green's first row, so red must still show here.
    EXPECT_EQ(back.at(10, 9), red);
    for (int y = 24; y < 40; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(back.at(x, y), (Color4B{0, 0, 0, 0})) << "the shelf is clear again at " << x << "," << y;
    EXPECT_EQ(sheet->getMemoryBytes(), before) << "nothing kept once the pixels are back";
}

// Three frames for a 16 x 8 texture. The second is trimmed: a 6 x 4 rectangle with an offset, cut
// from a 10 x 8 source. The third starts at x 12 with a width of 8, so it would end at 20, past
// the right edge.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>texture</key><string>Ui/sheet.png</string>
  <key>frames</key><dict>
    <key>shadow.png</key>
    <dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
          <key>w</key><integer>8</integer><key>h</key><integer>8</integer>
          <key>offsetX</key><real>0</real><key>offsetY</key><real>0</real>
          <key>sourceW</key><integer>8</integer><key>sourceH</key><integer>8</integer></dict>
    <key>huoyan.png</key>
    <dict><key>x</key><integer>8</integer><key>y</key><integer>2</integer>
          <key>w</key><integer>6</integer><key>h</key><integer>4</integer>
          <key>offsetX</key><real>1.5</real><key>offsetY</key><real>-1</real>
          <key>sourceW</key><integer>10</integer><key>sourceH</key><integer>8</integer></dict>
    <key>outside.png</key>
    <dict><key>x</key><integer>12</integer><key>y</key><integer>0</integer>
          <key>w</key><integer>8</integer><key>h</key><integer>8</integer></dict>
  </dict>
</dict></plist>)";

// Reads the sheet's description, which also names its texture, and checks one frame's values in
// full. One bad frame must not cost the sheet its good ones.
TEST_F(CacheTest, SheetFramesAreFoundByName) {
    writePicture("Ui/sheet.png", 16, 8, {9, 9, 9, 255});
    writeText("Ui/sheet.plist", kSheet);
    SpriteFrameCache frames(cache);
    // The frame cache has a resolver of its own, apart from the texture cache's. This one joins
    // the path without checking that the file exists.
    frames.setPathResolver([this](const std::string& name) { return (root / name).string(); });
    ASSERT_TRUE(frames.addSpriteFramesWithFile("Ui/sheet.plist"));
    EXPECT_EQ(frames.getSpriteFrameCount(), 2u);
    ASSERT_EQ(logLines.size(), 1u) << "the frame outside the texture is skipped and named";
    EXPECT_NE(logLines[0].find("outside.png"), std::string::npos);

    SpriteFrame* f = frames.getSpriteFrameByName("huoyan.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getRect(), (Rect{8, 2, 6, 4}));
    EXPECT_EQ(f->getOffset(), (Vec2{1.5f, -1}));
    EXPECT_EQ(f->getOriginalSize(), (Size{10, 8}));
    // The texture was loaded through the shared cache under the name the description gives, so
    // both caches refer to the same object.
    EXPECT_EQ(f->getTexture(), cache.getTextureForKey("Ui/sheet.png"));
    EXPECT_EQ(frames.getSpriteFrameByName("shadow.png")->getOriginalSize(), (Size{8, 8}));
    EXPECT_EQ(frames.getSpriteFrameByName("caiqiu.png"), nullptr);

    // Frames are removed by the name of the file they came from.
    frames.removeSpriteFramesFromFile("Ui/sheet.plist");
    EXPECT_EQ(frames.getSpriteFrameByName("huoyan.png"), nullptr);
}

// Three ways to fail: a description whose texture is missing, one whose XML breaks off, and one
// that does not exist. None may leave frames behind or count as loaded.
TEST_F(CacheTest, SheetWithoutItsTextureAddsNothing) {
    writeText("Ui/sheet.plist", kSheet);
    writeText("Ui/notxml.plist", "<plist><dict>");
    SpriteFrameCache frames(cache);
    frames.setPathResolver([this](const std::string& name) { return (root / name).string(); });
    EXPECT_FALSE(frames.addSpriteFramesWithFile("Ui/sheet.plist"));
    EXPECT_FALSE(frames.addSpriteFramesWithFile("Ui/notxml.plist"));
    EXPECT_FALSE(frames.addSpriteFramesWithFile("Ui/none.plist"));
    EXPECT_EQ(frames.getSpriteFrameCount(), 0u);
    EXPECT_FALSE(frames.isSheetLoaded("Ui/sheet.plist"));
    // At least one line for each failure. The exact number is left open, since a missing texture
    // can be reported by both caches.
    EXPECT_GE(logLines.size(), 3u);
}

}  // namespace
}  // namespace eng::test

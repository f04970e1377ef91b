// What keeps a frame of play in few batches: additive draws held back to a layer of their own,
// small pictures packed into a sheet's band and found by their file names, pixels dropped after
// the upload with later writes still reaching the backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "engine/backend/ImageCodec.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/MediaCaches.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/support/EngineTest.h"
#include "support/TempDir.h"

namespace eng::test {
namespace {

// Keeps every batch: its texture, mode and the texture coordinates it used.
class BatchLog : public Renderer {
public:
    // The bounds are normalised texture coordinates, as the vertices carry them. A test multiplies
    // them by the texture's pixel size to get texels.
    struct Batch {
        Texture* texture;
        BlendMode mode;
        float uMin, uMax, vMin, vMax;
    };
    std::vector<Batch> batches;
    int getPixelsWide() const override { return 128; }
    int getPixelsHigh() const override { return 128; }

protected:
    void deviceClear(Color4B) override {}
    void deviceSetClip(const PixelRect*) override {}
    // One call counts as one batch, so the length of the list is the number of batches the backend
    // was asked for. The index array is ignored: the bounds cover the whole vertex array.
    void deviceDrawGeometry(Texture* t, BlendMode mode, const Vertex* v, int n, const int*, int) override {
        // The bounds start inside out, so the first vertex sets both ends of each range. A call
        // with no vertices would leave them inverted.
        Batch b{t, mode, 1e9f, -1e9f, 1e9f, -1e9f};
        for (int i = 0; i < n; ++i) {
            b.uMin = std::min(b.uMin, v[i].u);
            b.uMax = std::max(b.uMax, v[i].u);
            b.vMin = std::min(b.vMin, v[i].v);
            b.vMax = std::max(b.vMax, v[i].v);
        }
        batches.push_back(b);
    }
    void devicePresent() override {}
};

// The same scene is drawn twice, first in plain order and then with the group on, each time into a
// log of its own so that the counts start from zero.
TEST(Batching, AdditiveDrawsOfAGroupGoAfterItInOneBatchAndOthersStayInPlace) {
    RefPtr<Texture> sheet = solidTexture(8, 8, {255, 255, 255, 255});
    RefPtr<Texture> spark = solidTexture(4, 4, {255, 200, 0, 255});
    RefPtr<Node> field(Node::create());
    // sheet, spark, sheet, spark, sheet inside the group; one sheet sprite after it.
    for (int i = 0; i < 5; ++i) {
        // Odd steps take the spark, so sprites 1 and 3 are additive and 0, 2 and 4 show the sheet.
        Sprite* s = Sprite::createWithTexture(i % 2 ? spark.get() : sheet.get());
        if (i % 2) s->setBlendMode(BlendMode::Additive);
        field->addChild(s);
    }
    RefPtr<Node> scene(Node::create());
    scene->addChild(field.get());
    scene->addChild(Sprite::createWithTexture(sheet.get()));

    BatchLog plain;
    plain.beginFrame();
    scene->visit(plain, AffineTransform::identity());
    plain.endFrame();
    // Six sprites give five runs, because the group's last sheet sprite and the one after the
    // group share texture and mode and merge into one batch.
    EXPECT_EQ(plain.batches.size(), 5u) << "without the group every spark splits the sheet";

    field->setGroupsAdditiveDraws(true);
    BatchLog grouped;
    grouped.beginFrame();
    scene->visit(grouped, AffineTransform::identity());
    grouped.endFrame();
    // The three batches are the group's three sheet sprites, its two sparks, and the sheet sprite
    // after the group. That last one no longer merges with the first three, since the sparks must
    // be drawn between them.
    ASSERT_EQ(grouped.batches.size(), 3u);
    EXPECT_EQ(grouped.batches[0].texture, sheet.get());
    EXPECT_EQ(grouped.batches[1].texture, spark.get()) << "the sparks come after the group, together";
    EXPECT_EQ(grouped.batches[1].mode, BlendMode::Additive);
    EXPECT_EQ(grouped.batches[2].texture, sheet.get()) << "what follows the group still draws above it";
    // Six sprites of two triangles each make 12, so moving the sparks must neither drop a quad nor
    // draw one twice.
    EXPECT_EQ(grouped.getLastFrameStats().triangles, 12) << "nothing held back is lost";
    AutoreleasePool::current().drain();
}

// Opens an additive group straight on the renderer and never ends it. The end of the frame has to
// send out what was held and also forget the group, or the state would leak into the next frame.
TEST(Batching, AGroupLeftOpenIsClosedAtTheFramesEnd) {
    RefPtr<Texture> spark = solidTexture(4, 4, {255, 200, 0, 255});
    RefPtr<Sprite> s(Sprite::createWithTexture(spark.get()));
    s->setBlendMode(BlendMode::Additive);
    BatchLog r;
    r.setSkipsUnchangedFrames(false);  // the second frame repeats the first and must still reach the log
    r.beginFrame();
    r.beginAdditiveGroup();
    s->visit(r, AffineTransform::identity());
    r.endFrame();
    EXPECT_EQ(r.batches.size(), 1u) << "held draws are not lost";
    r.beginFrame();
    s->visit(r, AffineTransform::identity());
    r.endFrame();
    // The log is not emptied between the frames, so this is one batch from each.
    EXPECT_EQ(r.batches.size(), 2u) << "and the next frame draws at once again";
    AutoreleasePool::current().drain();
}

// Gives each test a temporary asset folder with two small pictures and a sheet with room for them.
// File names such as "temp/plus.png" are looked up under that folder.
class BandPictureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = dir.path();
        std::filesystem::create_directories(root / "temp");
        director().getFileUtils()->setAssetRoot(root.string());
        // A 4 x 2 digit map: ten cells of 2 x 2, each a colour of its own.
        Image digits(20, 2);
        // Integer division gives both columns of a cell the same red: cell 3 covers x 6 and 7 and
        // has red 60. The last cell reaches 180, which still fits a byte.
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 2; ++y) digits.set(x, y, {uint8_t(x / 2 * 20), 100, 0, 255});
        ASSERT_TRUE(savePng(digits, (root / "temp/digits.png").string()));
        ASSERT_TRUE(savePng(Image(6, 5, {0, 0, 255, 255}), (root / "temp/plus.png").string()));
        sheet = RefPtr<Texture>(Texture::createWithImage(Image(32, 32, {9, 9, 9, 255}), "sheet"));
        // The band is added below the picture, so the 32 x 32 sheet becomes 48 rows high and rows
        // 32 to 47 are free for packing.
        ASSERT_TRUE(sheet->reserveBand(16));
    }
    void TearDown() override {
        // Puts the usual asset root back while the director is still in use, so it does not go on
        // naming this test's temporary folder.
        director().getFileUtils()->setAssetRoot(ORBELA_ASSET_ROOT);
        EngineTest::TearDown();
    }
    ::test::TempDir dir;
    std::filesystem::path root;
    RefPtr<Texture> sheet;
};

// Packs a file into the band, then checks that looking it up by name, creating a sprite from it
// and setting it on a sprite all lead to the sheet instead of a texture of its own.
TEST_F(BandPictureTest, APackedPictureIsAFrameOfTheSheetUnderItsFileName) {
    SpriteFrameCache* frames = director().getSpriteFrameCache();
    ASSERT_TRUE(frames->addPictureToBand("temp/plus.png", sheet.get()));
    EXPECT_TRUE(frames->addPictureToBand("temp/plus.png", sheet.get())) << "packed once";
    EXPECT_FALSE(frames->addPictureToBand("temp/none.png", sheet.get()));
    EXPECT_EQ(director().getTextureCache()->getTextureForKey("temp/plus.png"), nullptr)
        << "the picture lives only in the sheet";
    SpriteFrame* f = frames->getSpriteFrameByName("temp/plus.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getTexture(), sheet.get());
    EXPECT_GE(f->getRect().origin.y, 32) << "in the band, below the sheet's frames";
    // Reads one texel in from the place's corner, to prove that the pixels were copied and not
    // just the rectangle recorded.
    EXPECT_EQ(sheet->getImage().at(int(f->getRect().origin.x) + 1, int(f->getRect().origin.y) + 1),
              (Color4B{0, 0, 255, 255}));

    Sprite* s = Sprite::create("temp/plus.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTexture(), sheet.get());
    // The sprite takes the size of the packed picture, 6 wide, and not the sheet's 32.
    EXPECT_EQ(s->getContentSize().width, 6);
    Sprite* other = Sprite::create();
    ASSERT_TRUE(other->setTexture("temp/plus.png"));
    EXPECT_EQ(other->getTexture(), sheet.get());

    // A sheet without a band takes nothing.
    RefPtr<Texture> bare = solidTexture(8, 8, {1, 1, 1, 255});
    // The digit map does exist on disk, so the refusal comes from the missing band and not from a
    // missing file.
    EXPECT_FALSE(frames->addPictureToBand("temp/digits.png", bare.get()));
}

// A label made from a packed digit map has to add the map's place in the sheet to the cell it
// picks. Without that offset it would show texels from the sheet's top left corner.
TEST_F(BandPictureTest, ADigitMapInTheBandDrawsItsCellsFromTheirPlace) {
    ASSERT_TRUE(director().getSpriteFrameCache()->addPictureToBand("temp/digits.png", sheet.get()));
    const Rect at = director().getSpriteFrameCache()->getSpriteFrameByName("temp/digits.png")->getRect();
    // Cells are 2 x 2 and the map starts at '0', so "3" is cell 3 and begins 3 * 2 = 6 texels to
    // the right of the map's left edge.
    LabelAtlas* label = LabelAtlas::create("3", "temp/digits.png", 2, 2, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTexture(), sheet.get());
    BatchLog r;
    r.beginFrame();
    label->visit(r, AffineTransform::identity());
    r.endFrame();
    ASSERT_EQ(r.batches.size(), 1u);
    // The height includes the band's rows, 48 here, because the texture coordinates are fractions
    // of the whole enlarged texture.
    const float tw = float(sheet->getPixelsWide()), th = float(sheet->getPixelsHigh());
    EXPECT_FLOAT_EQ(r.batches[0].uMin * tw, at.origin.x + 6) << "cell 3 of the map";
    EXPECT_FLOAT_EQ(r.batches[0].uMax * tw, at.origin.x + 8);
    EXPECT_FLOAT_EQ(r.batches[0].vMin * th, at.origin.y);
    EXPECT_FLOAT_EQ(r.batches[0].vMax * th, at.origin.y + 2);
}

// Compares a picture loaded from a file with one made in memory. Only the first may lose its
// pixels after the upload, since its file can supply them again.
TEST_F(BandPictureTest, PixelsDroppedAfterTheUploadAndLaterWritesStillShow) {
    auto surface = HeadlessSurface::create(32, 32);
    ASSERT_TRUE(surface);
    Renderer& r = surface->getRenderer();
    r.setReleasePixelsAfterUpload(true);
    Texture* file = director().getTextureCache()->addImage("temp/plus.png");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->isPixelsReleasable());
    RefPtr<Texture> made = solidTexture(4, 4, {0, 255, 0, 255});
    Sprite* a = Sprite::createWithTexture(file);
    Sprite* b = Sprite::createWithTexture(made.get());
    // The two sprites stand well apart, so the pixel read at the first one can only come from the
    // file picture.
    a->setPosition(8, 8);
    b->setPosition(24, 24);
    // Draws both sprites and reads the surface back. The first call also uploads the textures,
    // which is when releasable pixels are dropped; the second call sends the waiting patch.
    auto draw = [&] {
        r.beginFrame();
        a->visit(r, AffineTransform::identity());
        b->visit(r, AffineTransform::identity());
        r.endFrame();
        return surface->readPixels();
    };
    Image first = draw();
    EXPECT_FALSE(file->hasPixels()) << "a file picture keeps only the uploaded copy";
    EXPECT_TRUE(made->hasPixels()) << "a picture made at run time keeps its pixels";
    // Scene y runs upwards while the picture's rows run downwards, so y 8 is row 32 - 1 - 8 = 23.
    EXPECT_TRUE(near(first.at(8, 32 - 1 - 8), {0, 0, 255, 255}));
    // A write after the drop reaches the backend as a patch.
    file->writePixels(0, 0, Image(6, 5, {255, 0, 0, 255}));
    // With its pixels gone, the texture keeps the write as a patch until the next draw takes it.
    EXPECT_TRUE(file->hasPatches());
    Image second = draw();
    EXPECT_FALSE(file->hasPatches());
    EXPECT_TRUE(near(second.at(8, 32 - 1 - 8), {255, 0, 0, 255}));
    // One copy is 6 * 5 * 4 = 120 bytes. Counting the dropped pixels as well as the uploaded copy
    // would reach the limit of 240.
    EXPECT_LT(file->getMemoryBytes(), 6u * 5 * 4 * 2) << "one copy counted: the uploaded one";
}

// Random pictures into a band until it is full: every place lies in the band, above the level
// shelf, and keeps a gutter from every other; short pictures leave room that later ones take.
TEST(BandPacking, PlacesNeverOverlapAndShortPicturesLeaveRoomBesideThem) {
    // Each seed starts again with a fresh sheet, so twenty different runs of sizes go through the
    // packer.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        RefPtr<Texture> sheet(Texture::createWithImage(Image(96, 8), "sheet"));
        ASSERT_TRUE(sheet->reserveBand(88));
        std::vector<PixelRect> placed;
        // The level picture goes in first, so the band is limited from below as well as from above
        // while the random pictures are placed.
        const PixelRect gate = sheet->allocateInLevelShelf(20, 30);
        ASSERT_FALSE(gate.empty());
        unsigned r = seed;
        auto next = [&r](int n) {
            // A small generator whose unsigned arithmetic wraps without harm. The upper bits are
            // used and give 1 to n: from state 1 the first step leaves 16838 there, and next(24)
            // turns that into 15.
            r = r * 1103515245u + 12345u;
            return int((r >> 16) % unsigned(n)) + 1;
        };
        for (int i = 0; i < 200; ++i) {
            const PixelRect at = sheet->allocateInBand(next(24), next(14));
            // An empty place only means that this size found no room. A smaller picture may still
            // fit, so the loop goes on instead of stopping.
            if (at.empty()) continue;
            EXPECT_GE(at.y, 8 + 2) << "below the sheet's frames, past the gutter";
            EXPECT_LE(at.x + at.w + 2, 96);
            EXPECT_LE(at.y + at.h + 2, 96 - sheet->getLevelShelfHeight()) << "above the level shelf";
            // Two places are apart when at least one of the four sides leaves two texels between
            // them. Each new place is compared with all earlier ones of the same sheet.
            for (const PixelRect& o : placed)
                EXPECT_TRUE(at.x >= o.x + o.w + 2 || o.x >= at.x + at.w + 2 || at.y >= o.y + o.h + 2 ||
                            o.y >= at.y + at.h + 2)
                    << "seed " << seed << ": (" << at.x << "," << at.y << ") over (" << o.x << "," << o.y << ")";
            placed.push_back(at);
        }
        // The checks above run only for places that were handed out, so a packer that refused
        // everything would pass them. This count rules that out.
        EXPECT_GT(placed.size(), 20u) << "seed " << seed;
    }
    // One tall picture and many short ones: the short ones fill the room beside it first.
    RefPtr<Texture> sheet(Texture::createWithImage(Image(64, 4), "sheet"));
    ASSERT_TRUE(sheet->reserveBand(40));
    ASSERT_FALSE(sheet->allocateInBand(20, 30).empty());
    // Six short pictures just fit beside the tall one, two across and three down. Across, 2 + 20 +
    // 2 + 18 + 2 + 18 + 2 is the full 64; down, 2 + 3 * (8 + 2) = 32 rows stay within the tall
    // one's 34.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(sheet->allocateInBand(18, 8).empty()) << i;
    EXPECT_LE(sheet->getBandRowsUsed(), 2 + 30 + 2) << "no new row of its own for the short ones";
}

// Adds a second sheet that serves as the level sheet: 16 picture rows and a band of 24, 40 rows in
// all. Level pictures stand at the bottom of that band, lasting ones fill it from the top.
class LevelShelfTest : public BandPictureTest {
protected:
    void SetUp() override {
        BandPictureTest::SetUp();
        ASSERT_TRUE(savePng(Image(10, 12, {0, 200, 0, 255}), (root / "temp/gate.png").string()));
        ASSERT_TRUE(savePng(Image(12, 8, {200, 0, 200, 255}), (root / "temp/cover.png").string()));
        wide = RefPtr<Texture>(Texture::createWithImage(Image(32, 16, {9, 9, 9, 255}), "wide"));
        ASSERT_TRUE(wide->reserveBand(24));
        frames()->setLevelSheet(wide.get());
    }
    void TearDown() override {
        // The cache stops using the sheet before the base tear-down and before the fixture's own
        // hold on it goes.
        frames()->setLevelSheet(nullptr);
        BandPictureTest::TearDown();
    }
    SpriteFrameCache* frames() { return director().getSpriteFrameCache(); }
    RefPtr<Texture> wide;
};

// Follows one place through its life: taken, kept by a sprite across a release, given back and
// cleared, then open for another picture.
TEST_F(LevelShelfTest, ALevelPictureStaysWhileShownAndItsPlaceComesBackClearedOnceNot) {
    ASSERT_TRUE(frames()->addLevelPicture("temp/gate.png"));
    EXPECT_TRUE(frames()->addLevelPicture("temp/gate.png")) << "packed once";
    EXPECT_FALSE(frames()->addLevelPicture("temp/none.png"));
    EXPECT_EQ(director().getTextureCache()->getTextureForKey("temp/gate.png"), nullptr);
    const Rect at = frames()->getSpriteFrameByName("temp/gate.png")->getRect();
    // The gate is 12 high and the sheet ends at row 40, so it stands at y 26 with two gutter rows
    // beneath it.
    EXPECT_EQ(at.origin.y + at.size.height + 2, 40) << "standing on the band's bottom row";
    // The shelf's height is that of the picture plus a gutter of two rows above and two below.
    EXPECT_EQ(wide->getLevelShelfHeight(), 12 + 4);

    RefPtr<Sprite> shown(Sprite::create("temp/gate.png"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getTexture(), wide.get());
    frames()->releaseLevelPictures();
    EXPECT_NE(frames()->getSpriteFrameByName("temp/gate.png"), nullptr) << "a sprite still shows it";
    EXPECT_EQ(wide->getImage().at(int(at.origin.x) + 1, int(at.origin.y) + 1), (Color4B{0, 200, 0, 255}));

    // Only room for one more beside it: the cover goes there, a third picture finds none.
    ASSERT_TRUE(frames()->addLevelPicture("temp/cover.png"));
    EXPECT_FALSE(frames()->addLevelPicture("temp/plus.png")) << "the shelf is full";
    EXPECT_NE(director().getTextureCache()->getTextureForKey("temp/plus.png"), nullptr)
        << "a picture that found no room stays a picture of its own";

    shown = nullptr;
    // The pool may still hold the sprite after the pointer is cleared. The drain has to come
    // before the release, or the picture would count as shown.
    AutoreleasePool::current().drain();
    frames()->releaseLevelPictures();
    EXPECT_EQ(frames()->getSpriteFrameByName("temp/gate.png"), nullptr);
    EXPECT_EQ(frames()->getSpriteFrameByName("temp/cover.png"), nullptr);
    EXPECT_EQ(frames()->getLevelPictureCount(), 0u);
    EXPECT_EQ(wide->getLevelShelfHeight(), 0) << "an empty shelf takes no rows";
    EXPECT_EQ(wide->getImage().at(int(at.origin.x) + 1, int(at.origin.y) + 1).a, 0) << "cleared";
    // Drops the copy that the failed attempt left in the texture cache, so the next attempt starts
    // afresh.
    director().getTextureCache()->removeTextureForKey("temp/plus.png");
    EXPECT_TRUE(frames()->addLevelPicture("temp/plus.png")) << "the place came back";
}

// A holder of frames looked up by name (an animation) must hear of every frame that goes.
TEST_F(LevelShelfTest, ReleasedLevelPicturesChangeTheFramesGeneration) {
    ASSERT_TRUE(frames()->addLevelPicture("temp/gate.png"));
    RefPtr<Sprite> shown(Sprite::create("temp/gate.png"));
    // Taken after the picture was added and the sprite made, so that only the releases below can
    // account for a change.
    const auto before = frames()->getGeneration();
    frames()->releaseLevelPictures();
    EXPECT_EQ(frames()->getGeneration(), before) << "still shown: nothing went";
    shown = nullptr;
    AutoreleasePool::current().drain();
    frames()->releaseLevelPictures();
    EXPECT_NE(frames()->getGeneration(), before);
    EXPECT_EQ(frames()->getSpriteFrameByName("temp/gate.png"), nullptr);
}

// Lasting pictures and the shelf share one band from opposite ends, and each side has to respect
// the rows the other has taken.
TEST_F(LevelShelfTest, TheShelfAndTheLastingPicturesNeverReachIntoEachOther) {
    // A tall lasting picture leaves no room for a tall level picture, and the other way round.
    // Band rows 16-39; the first lasting picture takes rows 18-27 and its gutter, 10 rows stay free.
    ASSERT_FALSE(wide->allocateInBand(8, 10).empty());
    EXPECT_TRUE(wide->allocateInLevelShelf(8, 7).empty()) << "7 rows and two gutters do not fit in 10";
    // 6 rows and two gutters of 2 make exactly the 10 free rows.
    EXPECT_FALSE(wide->allocateInLevelShelf(8, 6).empty());
    EXPECT_EQ(wide->getLevelShelfHeight(), 10);
    // The shelf now holds rows 30 to 39, which leaves 14 rows above it. A height of 11 needs 15
    // with its gutters, while 10 needs just 14.
    EXPECT_TRUE(wide->allocateInBand(8, 11).empty()) << "nor a lasting picture into the shelf";
    EXPECT_FALSE(wide->allocateInBand(8, 10).empty()) << "beside the first, as tall";
    // Without a level sheet nothing goes on a shelf.
    frames()->setLevelSheet(nullptr);
    EXPECT_FALSE(frames()->addLevelPicture("temp/gate.png"));
    // The file itself loads, so the refusal above comes from having no level sheet.
    EXPECT_NE(director().getTextureCache()->addImage("temp/gate.png"), nullptr);
}

// Draws the same label once from the shelf and once from its own texture: the pixels must match,
// and only the packed one may join the sheet's batch. At the end a changed label must free its old
// place.
TEST_F(LevelShelfTest, ALabelOnTheLevelShelfJoinsTheSheetsRunAndLooksTheSame) {
    RefPtr<Texture> big(Texture::createWithImage(Image(128, 16, {9, 9, 9, 255}), "big"));
    ASSERT_TRUE(big->reserveBand(64));
    // This test needs a wider sheet than the fixture's, so it puts its own in and sets the other
    // back at the end.
    frames()->setLevelSheet(big.get());
    // Builds labels that differ only in where their picture is kept, so any difference between
    // them comes from the packing.
    auto label = [](bool fromSheet) {
        RefPtr<ui::Text> t(ui::Text::create());
        t->setDrawnFromLevelSheet(fromSheet);
        t->setFontSize(16);
        t->enableOutline({20, 40, 90, 255}, 1);
        t->setString("LV");
        t->setPosition(30, 16);
        return t;
    };
    RefPtr<ui::Text> packed = label(true), own = label(false);
    ASSERT_NE(packed->getSheetFrame(), nullptr);
    EXPECT_EQ(packed->getSheetFrame()->getTexture(), big.get());
    EXPECT_EQ(own->getSheetFrame(), nullptr);
    EXPECT_EQ(label(true)->getSheetFrame(), packed->getSheetFrame()) << "equal labels share one place";

    auto surface = HeadlessSurface::create(64, 32);
    ASSERT_TRUE(surface);
    auto frameOf = [&](ui::Text* t) {
        surface->getRenderer().beginFrame({30, 30, 30, 255});
        t->visit(surface->getRenderer(), AffineTransform::identity());
        surface->getRenderer().endFrame();
        return surface->readPixels();
    };
    const Image fromSheet = frameOf(packed.get()), fromOwn = frameOf(own.get());
    EXPECT_TRUE(fromSheet.pixels == fromOwn.pixels) << "the same pixels from the shelf";
    // Two blank pictures would also be equal. This makes sure that the label really left ink on
    // the background.
    EXPECT_NE(fromOwn.at(30, 16), (Color4B{30, 30, 30, 255})) << "the label inks";

    // Beside a sprite of the sheet: one batch with the shelf, two without.
    RefPtr<Sprite> sprite(Sprite::createWithTexture(big.get()));
    // The sprite is drawn first, so a label on the same sheet continues its batch and a label with
    // its own texture starts a second one.
    for (ui::Text* t : {packed.get(), own.get()}) {
        BatchLog r;
        r.beginFrame();
        sprite->visit(r, AffineTransform::identity());
        t->visit(r, AffineTransform::identity());
        r.endFrame();
        EXPECT_EQ(r.batches.size(), t == packed.get() ? 1u : 2u);
    }
    // A label that changes lets go of its place; the next level open gives it back.
    packed->setString("XP");
    // Nothing draws the label here, so its texture is asked for outright to bring the new string
    // into effect before the release.
    packed->getTextTexture();
    own = nullptr;
    // The equal label made for the comparison above shared this place and may still be in the
    // pool, which would keep the place in use.
    AutoreleasePool::current().drain();
    const std::size_t before = frames()->getLevelPictureCount();
    frames()->releaseLevelPictures();
    // Only a drop is asked for, not zero, since the label's new text may hold a place of its own.
    EXPECT_LT(frames()->getLevelPictureCount(), before);
    // The larger sheet is local to this test, so the cache must not be left pointing to it.
    frames()->setLevelSheet(wide.get());
}

}  // namespace
}  // namespace eng::test

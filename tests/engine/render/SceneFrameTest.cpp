// Whole frames through the director: nodes drawn headless, read back at chosen pixels.
#include <gtest/gtest.h>

#include <filesystem>

#include "HeadlessFixture.h"
#include "engine/backend/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/MediaCaches.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Stepper.h"
#include "support/TempDir.h"

namespace eng::test {
namespace {

// Surface, frame and design area all share this size, so one design unit is one pixel and tests
// can name pixels by design coordinates.
constexpr int kW = 96, kH = 64;

class SceneFrameTest : public ::testing::Test {
protected:
    // The reset comes first to clear what an earlier test left in the director. Sizes and renderer
    // are then in place before runWithScene. If no surface was made, the ASSERT stops here, before
    // its renderer is asked for.
    void SetUp() override {
        Director* d = Director::getInstance();
        d->reset();
        surface = HeadlessSurface::create(kW, kH);
        ASSERT_TRUE(surface);
        d->setFrameSize(kW, kH);
        d->setDesignResolutionSize(kW, kH, ResolutionPolicy::FIXED_HEIGHT);
        d->setRenderer(&surface->getRenderer());
        scene = Scene::create();
        d->runWithScene(scene);
        white = Texture::createWithImage(Image(8, 8, {255, 255, 255, 255}), "white8");
    }
    // The director was given a pointer to the surface's renderer, so it is reset while the surface
    // still exists. The log sink is cleared because a sink may capture a test's local variables.
    void TearDown() override {
        Director::getInstance()->reset();
        setLogSink(nullptr);
    }
    Image frame() {
        stepper.step();
        return surface->readPixels();
    }
    // Design y grows upwards while image rows count from the top, so the row is mirrored: y 20 in
    // a 64-row image reads row 43. Tests that sample frame() directly write the same kH - 1 - y by
    // hand.
    Color4B at(const Image& f, int x, int y) const { return f.at(x, f.height - 1 - y); }
    // The texture is 8 texels wide, so size 16 gives a scale of 2. pos is the centre of the
    // square, and since the texels are white, the tint comes out as the colour itself.
    Sprite* whiteSprite(Vec2 pos, float size, Color3B color) {
        Sprite* s = Sprite::createWithTexture(white.get());
        s->setScale(size / 8);
        s->setPosition(pos);
        s->setColor(color);
        return s;
    }

    std::unique_ptr<HeadlessSurface> surface;
    Scene* scene = nullptr;
    RefPtr<Texture> white;
    Stepper stepper;
};

TEST_F(SceneFrameTest, TintedSpriteSitsOnItsAnchor) {
    Sprite* s = whiteSprite({30, 20}, 16, {255, 0, 0});
    s->setOpacity(255);
    scene->addChild(s);
    Image f = frame();
    EXPECT_TRUE(near(at(f, 30, 20), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(f, 23, 13), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(f, 20, 20), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(f, 30, 30), {0, 0, 0, 255}));
    // Half opacity over black halves the colour.
    s->setOpacity(128);
    EXPECT_TRUE(near(frame().at(30, kH - 1 - 20), {128, 0, 0, 255}));
}

TEST_F(SceneFrameTest, InvisibleSubtreeIsSkippedAndZOrderStacks) {
    Node* hidden = Node::create();
    hidden->addChild(whiteSprite({20, 32}, 16, {0, 255, 0}));
    hidden->setVisible(false);
    scene->addChild(hidden);
    Sprite* back = whiteSprite({60, 32}, 20, {0, 0, 255});
    Sprite* front = whiteSprite({66, 32}, 20, {255, 255, 0});
    // Front is added before back, so insertion order alone would draw back on top. Only the z
    // values 2 and 1 can put yellow over blue.
    scene->addChild(front, 2);
    scene->addChild(back, 1);
    Image f = frame();
    EXPECT_TRUE(near(at(f, 20, 32), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(f, 52, 32), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(f, 62, 32), {255, 255, 0, 255}));
    // Two quads for three sprites shows that the hidden node's child never reached the renderer,
    // which a black pixel alone would not prove.
    EXPECT_EQ(surface->getRenderer().getLastFrameStats().quads, 2);
    hidden->setVisible(true);
    EXPECT_TRUE(near(frame().at(20, kH - 1 - 32), {0, 255, 0, 255}));
}

TEST_F(SceneFrameTest, ClippedChildShowsOnlyInsideTheClip) {
    // Once placed, the clip window is x 10..50, and the child's centre is 10 + 30 = 40. The child
    // reaches past x 52, so black there is the clip's work.
    auto* clip = ClippingRectangleNode::create({40, 64});
    clip->setPosition(10, 0);
    clip->addChild(whiteSprite({30, 32}, 60, {255, 255, 255}));  // spans x 10..70 in the clip's parent
    scene->addChild(clip);
    scene->addChild(whiteSprite({80, 10}, 8, {0, 255, 0}));  // after the clip: unclipped
    Image f = frame();
    EXPECT_TRUE(near(at(f, 30, 32), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(f, 48, 32), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(f, 52, 32), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(f, 5, 32), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(f, 80, 10), {0, 255, 0, 255}));
    clip->setClippingEnabled(false);
    EXPECT_TRUE(near(frame().at(60, kH - 1 - 32), {255, 255, 255, 255}));
}

TEST_F(SceneFrameTest, AdditiveAndLightenSpritesOverABackground) {
    scene->addChild(whiteSprite({48, 32}, 96, {100, 60, 20}), 0);
    Sprite* add = whiteSprite({24, 32}, 16, {100, 100, 100});
    // Source times alpha plus destination: 100 + 100 = 200, 60 + 100 = 160, 20 + 100 = 120.
    add->setBlendFunc({BlendFunc::kSrcAlpha, BlendFunc::kOne});
    Sprite* flash = whiteSprite({72, 32}, 16, {255, 255, 255});
    // Source times destination plus destination: white doubles what is beneath, so (100, 60, 20)
    // becomes (200, 120, 40).
    flash->setBlendFunc({BlendFunc::kDstColor, BlendFunc::kOne});
    scene->addChild(add, 1);
    scene->addChild(flash, 1);
    Image f = frame();
    EXPECT_TRUE(near(at(f, 24, 32), {200, 160, 120, 255}, 3));
    EXPECT_TRUE(near(at(f, 72, 32), {200, 120, 40, 255}, 3));
    EXPECT_TRUE(near(at(f, 48, 32), {100, 60, 20, 255}, 3));
    // The lightening flash fades with its opacity.
    flash->setOpacity(0);
    // Neither blend factor contains alpha, so the background returns only if opacity has also
    // scaled the sprite's colour down to zero.
    EXPECT_TRUE(near(frame().at(72, kH - 1 - 32), {100, 60, 20, 255}, 3));
}

TEST_F(SceneFrameTest, TrimmedSheetFrameKeepsItsPlaceAndFlips) {
    // A 12x8 picture whose right-hand 4x8 block is red, trimmed to that block in the sheet.
    Image sheet(8, 8, {0, 0, 0, 0});
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) sheet.set(x, y, {255, 0, 0, 255});
    RefPtr<Texture> tex(Texture::createWithImage(sheet, "sheet"));
    // Trim centre x is 10 in a 12-wide source (centre 6): offset +4.
    SpriteFrame* frame0 = SpriteFrame::create(tex.get(), {4, 0, 4, 8}, {4, 0}, {12, 8});
    Director::getInstance()->getSpriteFrameCache()->addSpriteFrame(frame0, "block.png");
    Sprite* s = Sprite::createWithSpriteFrameName("block.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), (Size{12, 8}));
    s->setScale(4);  // 48 x 32 on screen, centred at (48, 32): the block covers x 56..72
    s->setPosition(48, 32);
    scene->addChild(s);
    Image f = frame();
    // The offset of +4 scaled by 4 is 16, so the block's centre is 48 + 16 = 64. Without the
    // offset it would sit at x 40..56 and miss this probe.
    EXPECT_TRUE(near(at(f, 64, 32), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(f, 40, 32), {0, 0, 0, 255}));
    // Flipping mirrors the trim offset along with the texels: the centre moves to 48 - 16 = 32.
    s->setFlippedX(true);  // now x 24..40
    f = frame();
    EXPECT_TRUE(near(at(f, 32, 32), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(f, 64, 32), {0, 0, 0, 255}));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
}

TEST_F(SceneFrameTest, RecolourProgramTintsGreyAndIgnoresOpacity) {
    RefPtr<Texture> grey(Texture::createWithImage(Image(8, 8, {128, 128, 128, 255}), "grey"));
    Sprite* plain = Sprite::createWithTexture(grey.get());
    Sprite* ball = Sprite::createWithTexture(grey.get());
    Sprite* untinted = Sprite::createWithTexture(grey.get());
    for (auto [s, x] : {std::pair{plain, 16.f}, std::pair{ball, 48.f}, std::pair{untinted, 80.f}}) {
        s->setScale(2);
        s->setPosition(x, 32);
        scene->addChild(s);
    }
    plain->setColor({255, 0, 0});  // plain multiply: (128, 0, 0)
    ball->setColor({255, 0, 0});
    ball->setProgram(RecolourProgram::kName);
    ball->setOpacity(40);  // the recolour rule keeps the texel's alpha
    // Black stands for no tint under this program: the grey must come out unchanged at 128, where
    // a plain multiply would give black.
    untinted->setColor({0, 0, 0});
    untinted->setProgram("recolour");
    Image f = frame();
    EXPECT_TRUE(near(at(f, 16, 32), {128, 0, 0, 255}));
    // Over a black background an opacity of 40 would pull red down to about 40, so 255 shows that
    // it was ignored.
    EXPECT_TRUE(near(at(f, 48, 32), {255, 1, 1, 255}));
    EXPECT_TRUE(near(at(f, 80, 32), {128, 128, 128, 255}));
}

TEST_F(SceneFrameTest, RadialGaugeFillsClockwiseFromTwelve) {
    Sprite* pic = Sprite::createWithTexture(white.get());
    auto* gauge = ProgressTimer::create(pic);
    gauge->setScale(6);  // 48 x 48 centred at (48, 32)
    gauge->setPosition(48, 32);
    gauge->setColor({0, 255, 0});
    scene->addChild(gauge);
    struct Probe {
        float percent;
        bool topRight, bottomRight, bottomLeft, topLeft;
    } probes[] = {
        {0, false, false, false, false},     {25, true, false, false, false},  {50, true, true, false, false},
        {75, true, true, true, false},       {100, true, true, true, true},    {150, true, true, true, true},
    };
    // Each probe lies 10 units off the centre in both directions, one in each quadrant, so every
    // further 25 percent lights one more of them until 100.
    for (const Probe& p : probes) {
        gauge->setPercentage(p.percent);
        Image f = frame();
        auto lit = [&](int x, int y) { return at(f, x, y).g > 200; };
        EXPECT_EQ(lit(58, 42), p.topRight) << p.percent;
        EXPECT_EQ(lit(58, 22), p.bottomRight) << p.percent;
        EXPECT_EQ(lit(38, 22), p.bottomLeft) << p.percent;
        EXPECT_EQ(lit(38, 42), p.topLeft) << p.percent;
    }
    EXPECT_EQ(gauge->getPercentage(), 100);
    // 12.5 percent of a square reaches its top-right corner exactly.
    gauge->setPercentage(12.5f);
    // 12.5 percent of 360 degrees is 45. Three points make a single triangle, so the corner must
    // not be added a second time as the end of the sweep.
    auto fan = gauge->buildFan();
    ASSERT_EQ(fan.st.size(), 3u);
    EXPECT_NEAR(fan.st.back().x, 1, 1e-5);
    EXPECT_NEAR(fan.st.back().y, 1, 1e-5);
}

TEST_F(SceneFrameTest, DigitAtlasDrawsItsCells) {
    // Cells of 4x8 for "0".."3": cell k is filled with grey level 60 * (k + 1).
    Image map(16, 8);
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x) map.set(k * 4 + x, y, {uint8_t(60 * (k + 1)), 0, 0, 255});
    RefPtr<Texture> tex(Texture::createWithImage(map, "digits"));
    LabelAtlas* label = LabelAtlas::create("31x0", tex.get(), 4, 8, '0');
    ASSERT_NE(label, nullptr);
    // The unknown 'x' still takes up a cell: 4 characters of width 4 give 16.
    EXPECT_EQ(label->getContentSize(), (Size{16, 8}));
    // Scaled by 4 from the lower left corner, each cell is 16 wide and 32 high, which puts the
    // cell centres at x 8, 24, 40 and 56.
    label->setScale(4);
    label->setAnchorPoint({0, 0});
    scene->addChild(label);
    Image f = frame();
    EXPECT_TRUE(near(at(f, 8, 16), {240, 0, 0, 255}));   // '3'
    EXPECT_TRUE(near(at(f, 24, 16), {120, 0, 0, 255}));  // '1'
    EXPECT_TRUE(near(at(f, 40, 16), {0, 0, 0, 255}));    // 'x' is not in the map: blank
    EXPECT_TRUE(near(at(f, 56, 16), {60, 0, 0, 255}));   // '0'
    EXPECT_EQ(LabelAtlas::create("1", tex.get(), 20, 8, '0'), nullptr);
}

TEST_F(SceneFrameTest, LatinAndChineseLabelsInk) {
    Label* latin = Label::create("Go 7", "", 20);
    Label* chinese = Label::create("开始", "", 20);
    ASSERT_NE(latin, nullptr);
    latin->setPosition(24, 40);
    chinese->setPosition(72, 20);
    latin->setTextColor({255, 255, 255, 255});
    chinese->setColor({255, 255, 0});
    scene->addChild(latin);
    scene->addChild(chinese);
    Image f = frame();
    // Glyph shapes depend on the font and its smoothing, so bright pixels are counted in a box
    // instead of comparing exact ones. x1 and y1 are excluded.
    auto inked = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += at(f, x, y).r > 128;
        return n;
    };
    EXPECT_GT(inked(0, 28, 48, 52), 30);
    EXPECT_GT(inked(52, 8, 92, 32), 30);
    EXPECT_EQ(inked(0, 0, 40, 10), 0);
    // A yellow node colour tints the white text.
    EXPECT_EQ(at(f, 72, 20).b, 0);
    latin->setString("");
    EXPECT_EQ(latin->getContentSize(), (Size{}));
}

TEST_F(SceneFrameTest, PictureFilesComeThroughTheSearchPaths) {
    ::test::TempDir dir;
    std::filesystem::create_directories(dir / "temp");
    ASSERT_TRUE(savePng(Image(4, 4, {0, 0, 255, 255}), dir / "temp/add10.png"));
    FileUtils* files = Director::getInstance()->getFileUtils();
    std::string oldRoot = files->getAssetRoot();
    files->setAssetRoot(dir.path());
    Sprite* s = Sprite::create("temp/add10.png");
    std::vector<std::string> lines;
    // The sink refers to lines, so it is installed only around the one load that is expected to
    // fail and removed at once.
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    Sprite* missing = Sprite::create("temp/nothing.png");
    setLogSink(nullptr);
    // The root goes back before the ASSERT below, so a failed check cannot leave the file
    // utilities pointing at the temporary directory.
    files->setAssetRoot(oldRoot);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(lines.size(), 1u);
    s->setPosition(48, 32);
    s->setScale(4);
    scene->addChild(s);
    EXPECT_TRUE(near(frame().at(48, kH - 1 - 32), {0, 0, 255, 255}));
}

}  // namespace
}  // namespace eng::test

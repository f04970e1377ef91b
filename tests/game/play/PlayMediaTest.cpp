// What a level holds in memory, on the shipped tree: the pictures of the level it replaced go, the
// level layout's own backdrop is never decoded, and in a window the sheet drops its pixel copy while
// every ball keeps its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/base/WorkCounts.h"
#include "engine/backend/HeadlessSurface.h"
#include "engine/render/Program.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutCache.h"
#include "game/chain/RandomEngine.h"
#include "game/data/swCsvMgr.h"
#include "game/play/GameScene.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"
#include "game/support/ShippedTree.h"

namespace {

class PlayMedia : public ::testing::Test {
protected:
    void SetUp() override {
        director = eng::Director::getInstance();
        director->reset();
        if (!shipped::isBuilt()) GTEST_SKIP() << "no runtime tree at " << ORBELA_ASSET_ROOT;
        savedRoot = shipped::load(director);
        SoundManager::getInstance()->setAudioEngine(&audio);
        // The profile's ball colours: without them every tint is white.
        PlayerInfo::getInstance()->init();
    }
    void TearDown() override {
        director->setRenderer(nullptr);
        SoundManager::getInstance()->setAudioEngine(nullptr);
        director->reset();
        if (!savedRoot.empty()) director->getFileUtils()->setAssetRoot(savedRoot);
    }

    // The first level of the table whose background is `background`.
    static int firstLevelWith(const std::string& background) {
        int first = 0;
        for (const auto& [id, record] : swCsvMgr::getInstance()->GetCsvSection()->GetAll())
            if (record->background == background && (first == 0 || id < first)) first = id;
        return first;
    }
    GameScene* levelOf(eng::Scene* scene) const {
        return scene ? dynamic_cast<GameScene*>(scene->getChildByName("GameScene")) : nullptr;
    }
    bool cached(const std::string& picture) const {
        return director->getTextureCache()->getTextureForKey(picture) != nullptr;
    }
    eng::Texture* sheet() const {
        eng::SpriteFrame* frame = director->getSpriteFrameCache()->getSpriteFrameByName("shadow.png");
        return frame ? frame->getTexture() : nullptr;
    }

    eng::Director* director = nullptr;
    eng::RecordingAudio audio;
    eng::Stepper stepper;
    std::string savedRoot;
};

// The next level is built while the last one still runs (its win dialog's button), so at the
// opening the old backdrop and track are still shown; they go on the new level's first frame.
TEST_F(PlayMedia, ALevelOpenedFromAnotherReleasesTheOldOnesBackdropAndTrackOnItsFirstFrame) {
    struct Pair {
        const char* from;
        const char* to;
    };
    for (const Pair& p : {Pair{"temp/pass1_bk.jpg", "temp/pass2_bk.jpg"}, Pair{"temp/pass3_bk.jpg", "temp/pass8_bk.jpg"}}) {
        SCOPED_TRACE(std::string(p.from) + " then " + p.to);
        const int a = firstLevelWith(p.from), b = firstLevelWith(p.to);
        ASSERT_NE(a, 0);
        ASSERT_NE(b, 0);
        eng::Scene* first = GameScene::createScene(a);
        ASSERT_NE(first, nullptr);
        director->runWithScene(first);
        stepper.step(30);
        // Headless steps take no time: the loader threads may still be decoding what the level started.
        director->getTextureCache()->waitForAsyncLoads();
        const csvSection_s* oldRecord = levelOf(first)->getRecord();
        ASSERT_FALSE(oldRecord->overlayLayouts.empty());
        const std::vector<std::string> oldTrack = director->getLayoutCache()->picturesOf(oldRecord->overlayLayouts.front());
        ASSERT_FALSE(oldTrack.empty());
        ASSERT_TRUE(cached(p.from));

        eng::Scene* second = GameScene::createScene(b);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(cached(p.from)) << "still on screen while the new level is built";
        director->replaceScene(second);
        stepper.step(2);
        EXPECT_FALSE(cached(p.from)) << "the old level's backdrop";
        const std::vector<std::string> newTrack =
            director->getLayoutCache()->picturesOf(levelOf(second)->getRecord()->overlayLayouts.front());
        int released = 0;
        for (const std::string& picture : oldTrack)
            if (std::find(newTrack.begin(), newTrack.end(), picture) == newTrack.end()) {
                EXPECT_FALSE(cached(picture)) << picture;
                ++released;
            }
        EXPECT_GT(released, 0) << "the two levels share their whole track";
        EXPECT_TRUE(cached(p.to)) << "the new level's own backdrop stays";
        EXPECT_TRUE(cached("temp/jietu.png")) << "pictures every level keeps ready stay";
        director->reset();
        shipped::load(director);
    }
}

// The level layout names a backdrop of its own; a level shows the one of its record instead, and
// the layout's is never read.
TEST_F(PlayMedia, ALevelNeverDecodesTheLayoutsOwnBackdrop) {
    const std::string own = director->getLayoutCache()->pictureOf("Ui/GameScene_1.csb", "back");
    ASSERT_FALSE(own.empty());
    const int id = firstLevelWith("temp/pass5_bk.jpg");
    ASSERT_NE(id, 0);
    ASSERT_NE(own, "temp/pass5_bk.jpg");
    ASSERT_FALSE(cached(own));
    eng::Scene* scene = GameScene::createScene(id);
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(cached(own)) << "decoded while the level was built";
    director->runWithScene(scene);
    stepper.step(10);
    EXPECT_FALSE(cached(own));
    EXPECT_TRUE(cached("temp/pass5_bk.jpg"));
    EXPECT_EQ(levelOf(scene)->playField->getContentSize().width, 1280.0f);
}

// A window's renderer drops the pixels of pictures once uploaded. The sheet is uploaded before any
// level (the loading and home screens draw from it); a level drawn that way must look exactly as
// one whose sheet kept its pixels, balls of every colour included, while the sheet holds no pixel
// copy any more.
TEST_F(PlayMedia, InAWindowTheSheetDropsItsPixelsAndTheLevelLooksTheSame) {
    auto surface = eng::HeadlessSurface::create(1280, 720);
    ASSERT_TRUE(surface);
    // A background without snow or bubbles: their particles do not repeat from run to run.
    const int level = firstLevelWith("temp/pass6_bk.jpg");
    ASSERT_NE(level, 0);
    auto play = [&](bool dropPixels) {
        director->reset();
        shipped::load(director);
        surface->getRenderer().setReleasePixelsAfterUpload(dropPixels);
        director->setRenderer(&surface->getRenderer());
        // A screen that shows a frame of the sheet, as the home screen does.
        eng::Scene* home = eng::Scene::create();
        home->addChild(eng::Sprite::createWithSpriteFrameName("ach_btn.png"));
        director->runWithScene(home);
        stepper.step(1);
        EXPECT_NE(sheet()->getDeviceTexture(), nullptr) << "the sheet was uploaded before the level";
        orbela::testing::reseedRandomEngine(11);
        eng::Scene* scene = GameScene::createScene(level);
        EXPECT_NE(scene, nullptr);
        director->replaceScene(scene);
        stepper.step(2);
        director->setRenderer(nullptr);
        stepper.step(160);  // the chain rolled in, its balls turned
        director->setRenderer(&surface->getRenderer());
        stepper.step(1);
        director->setRenderer(nullptr);
        return surface->readPixels();
    };
    const eng::Image kept = play(false);
    EXPECT_TRUE(sheet()->hasPixels());
    const eng::Image dropped = play(true);
    EXPECT_FALSE(sheet()->hasPixels()) << "the sheet's pixel copy went once it was uploaded";
    auto* recolour =
        dynamic_cast<eng::RecolourProgram*>(director->getProgramCache()->getProgram(eng::RecolourProgram::kName));
    ASSERT_NE(recolour, nullptr);
    EXPECT_GE(recolour->getCellCount(), 3u) << "balls of several colours were drawn";
    ASSERT_EQ(kept.width, dropped.width);
    ASSERT_EQ(kept.height, dropped.height);
    int differing = 0;
    for (int y = 0; y < kept.height; ++y)
        for (int x = 0; x < kept.width; ++x) differing += !(kept.at(x, y) == dropped.at(x, y));
    EXPECT_EQ(differing, 0) << "pixels that differ from the level drawn with the sheet's pixels kept";
}

// A level chosen on a screen (the heart flies, the advert plays, the screen fades) is made ready
// meanwhile: once its pictures have decoded in the background, making it decodes no picture and reads
// no particle file on the main thread, and waits for no loader. Made without being chosen first, the
// same level does decode there (the check can fail).
TEST_F(PlayMedia, AChosenLevelIsMadeWithoutDecodingAPictureOrReadingAParticleFile) {
    struct Case {
        const char* what;
        int level;
    };
    const std::vector<Case> cases = {
        {"the first level", 1001},
        {"a two-chain level late in the table", 1679},
        {"glows on the sheet's shelf", firstLevelWith("temp/pass3_bk.jpg")},
        {"falling leaves", firstLevelWith("temp/pass5_bk.jpg")},
        {"a fog picture", firstLevelWith("temp/pass4_bk.jpg")},
    };
    for (bool chosen : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (chosen ? ", chosen first" : ", made at once"));
            ASSERT_NE(c.level, 0);
            director->reset();
            shipped::load(director);
            director->runWithScene(eng::Scene::create());
            stepper.step(1);
            if (chosen) {
                GameScene::prepareLevel(c.level);
                director->getTextureCache()->waitForAsyncLoads();  // the frames of the heart's flight
                stepper.step(1);
            }
            const eng::WorkCounts before = eng::workCounts();
            eng::Scene* scene = GameScene::createScene(c.level);
            ASSERT_NE(scene, nullptr);
            const eng::WorkCounts after = eng::workCounts();
            if (chosen) {
                EXPECT_EQ(after.picturesDecoded - before.picturesDecoded, 0u) << "pictures decoded while the level was made";
                EXPECT_EQ(after.particleFilesRead - before.particleFilesRead, 0u) << "particle files read while it was made";
            } else {
                EXPECT_GT(after.picturesDecoded - before.picturesDecoded, 0u) << "nothing was left to decode";
            }
            director->replaceScene(scene);
            stepper.step(2);
            EXPECT_NE(levelOf(scene), nullptr);
        }
    }
}

// In a window (a renderer that keeps only the uploaded copy) a picture decoded in the background goes
// up a band of rows a frame, never more than the frame's share, and drops its pixels once whole; a
// picture drawn before it is whole is drawn whole, the same pixels as a picture uploaded at once.
TEST_F(PlayMedia, InAWindowAPictureGoesUpABandAFrameAndOneDrawnEarlyIsDrawnWhole) {
    auto surface = eng::HeadlessSurface::create(1280, 720);
    ASSERT_TRUE(surface);
    const std::string picture = "temp/pass1_bk.jpg";
    surface->getRenderer().setReleasePixelsAfterUpload(true);
    director->setRenderer(&surface->getRenderer());
    director->runWithScene(eng::Scene::create());
    stepper.step(1);
    eng::TextureCache* cache = director->getTextureCache();
    cache->addImageAsync(picture);
    cache->waitForAsyncLoads();
    eng::Texture* texture = cache->getTextureForKey(picture);
    ASSERT_NE(texture, nullptr);
    const std::size_t bytes = texture->getImage().pixels.size();
    const std::size_t row = static_cast<std::size_t>(texture->getPixelsWide()) * 4;
    ASSERT_GT(bytes, 2 * eng::Director::kUploadBytesPerFrame) << "a picture that takes several frames";
    int frames = 0;
    while (texture->hasPixels() && frames < 100) {
        const std::uint64_t was = eng::workCounts().uploadedBytes;
        stepper.step(1);
        ++frames;
        EXPECT_LE(eng::workCounts().uploadedBytes - was, eng::Director::kUploadBytesPerFrame + row) << "frame " << frames;
    }
    EXPECT_FALSE(texture->hasPixels()) << "still holds its pixels after " << frames << " frames";
    EXPECT_GE(frames, static_cast<int>(bytes / (eng::Director::kUploadBytesPerFrame + row)));
    EXPECT_NE(texture->getDeviceTexture(), nullptr);

    // Drawn on the frame it arrives, with nearly all of it still to go up.
    auto drawnOnArrival = [&](bool dropPixels) {
        director->reset();
        shipped::load(director);
        surface->getRenderer().setReleasePixelsAfterUpload(dropPixels);
        director->setRenderer(&surface->getRenderer());
        eng::Scene* scene = eng::Scene::create();
        director->runWithScene(scene);
        stepper.step(1);
        director->getTextureCache()->addImageAsync(picture);
        director->getTextureCache()->waitForAsyncLoads();
        eng::Sprite* sprite = eng::Sprite::createWithTexture(director->getTextureCache()->getTextureForKey(picture));
        EXPECT_NE(sprite, nullptr);
        if (!sprite) return eng::Image();
        sprite->setPosition(eng::Vec2(640, 360));
        scene->addChild(sprite);
        stepper.step(1);
        director->setRenderer(nullptr);
        return surface->readPixels();
    };
    const eng::Image whole = drawnOnArrival(false);
    const eng::Image early = drawnOnArrival(true);
    ASSERT_EQ(whole.width, early.width);
    ASSERT_EQ(whole.height, early.height);
    int differing = 0;
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x) differing += !(whole.at(x, y) == early.at(x, y));
    EXPECT_EQ(differing, 0) << "pixels that differ from the picture uploaded whole";
}

}  // namespace

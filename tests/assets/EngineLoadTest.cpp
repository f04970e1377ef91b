// The runtime tree read through the engine's own readers, as the game reads it: the sheet through
// the frame cache with the launcher's key, the layouts through the layout reader (found by the
// game's direct child lookups), the animations, the particles; and one frame of play drawn
// headless, where the grey ball frames must come out in their tints.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/RuntimeTree.h"
#include "engine/anim/AnimationData.h"
#include "engine/anim/AnimationDataManager.h"
#include "engine/backend/HeadlessSurface.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SheetArchive.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "engine/render/Program.h"
#include "engine/scene/Sprite.h"
#include "support/TempDir.h"

using namespace assets_test;

namespace {

// The ball tints of the profile, and white for the rainbow ball.
const eng::Color3B kTints[8] = {{51, 236, 29}, {251, 52, 42}, {253, 222, 12}, {40, 60, 251},
                                {236, 6, 234}, {255, 164, 75}, {26, 215, 217}, {255, 255, 255}};

// Gives each test a director that has been reset, with its own store file, the shipped asset root
// and the sheet's frames already loaded. The director is one object for the whole process, so
// whatever a test sets on it would otherwise reach the next.
class ThroughTheEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    d = eng::Director::getInstance();
    d->reset();
    d->setKeyValueStorePath(store / "profile.db");
    d->getFileUtils()->setAssetRoot(ORBELA_ASSET_ROOT);
    // The asset root and the key have to be in place before the sheet is loaded below, since the
    // load finds its files under that root and opens the archive with this key.
    d->getTextureCache()->setArchiveKey(eng::SheetKey{{ORBELA_SHEET_KEY}});
    ASSERT_TRUE(d->getSpriteFrameCache()->addSpriteFramesWithFile("Ui/game.plist"));
  }
  // Runs before the fixture's members are destroyed, so the director lets go of its state while
  // the temporary directory object still exists.
  void TearDown() override { d->reset(); }

  test::TempDir store;
  eng::Director* d = nullptr;
};

}  // namespace

TEST_F(ThroughTheEngine, TheSheetGivesEveryFrameItLists) {
  SheetInfo sheet = readSheet("Ui/game.plist");
  // The equal count and the lookups below work together: each listed name is found, and there are
  // no frames beyond those listed.
  EXPECT_EQ(d->getSpriteFrameCache()->getSpriteFrameCount(), sheet.frames.size());
  for (const auto& [name, rect] : sheet.frames)
    EXPECT_NE(d->getSpriteFrameCache()->getSpriteFrameByName(name), nullptr) << name;
}

TEST_F(ThroughTheEngine, LayoutsGiveTheWidgetsTheGameLooksUp) {
  eng::Node* level = eng::ui::LayoutReader::createNode("Ui/GameScene_1.csb");
  ASSERT_NE(level, nullptr);
  // Every lookup starts from the direct parent, so a widget that is renamed or moved to another
  // level of the layout fails here even if the screen still looks the same.
  auto* back = level->getChildByName<eng::ui::ImageView>("back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getContentSize().width, 1280);
  EXPECT_EQ(back->getContentSize().height, 960);
  eng::Node* hud = back->getChildByName("panel2");
  ASSERT_NE(hud, nullptr);
  EXPECT_NE(hud->getChildByName<eng::ui::TextAtlas>("score"), nullptr);
  EXPECT_NE(hud->getChildByName<eng::ui::Button>("pause"), nullptr);
  // Checked on its own because the next line calls through it; a missing parent then stops the
  // test instead of crashing it. The same goes for Image_9 and for the combo's back.
  ASSERT_NE(hud->getChildByName("Image_8"), nullptr);
  EXPECT_NE(hud->getChildByName("Image_8")->getChildByName<eng::ui::LoadingBar>("pro"), nullptr);
  ASSERT_NE(hud->getChildByName("Image_9"), nullptr);
  EXPECT_NE(hud->getChildByName("Image_9")->getChildByName<eng::ui::TextAtlas>("level"), nullptr);

  eng::Node* shooter = eng::ui::LayoutReader::createNode("Ui/UIEmitter_1.csb");
  ASSERT_NE(shooter, nullptr);
  // These four are needed only as nodes, so any type will do, while "touch" is asked for as a
  // widget.
  for (const char* name : {"click", "back", "cur", "next"}) EXPECT_NE(shooter->getChildByName(name), nullptr) << name;
  EXPECT_NE(shooter->getChildByName<eng::ui::Widget>("touch"), nullptr);

  eng::Node* combo = eng::ui::LayoutReader::createNode("Ui/Combox.csb");
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(combo->getChildByName("back"), nullptr);
  EXPECT_NE(combo->getChildByName("back")->getChildByName<eng::ui::TextAtlas>("num"), nullptr);
}

TEST_F(ThroughTheEngine, AnimationsRegisterWithTheirMovements) {
  const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
      {"FrameAnimation/roll/roll.csb", {"roll", "rollBack"}},
      {"FrameAnimation/specialeffect/specialeffect.ExportJson", {"specialeffect", "Animation1"}},
      {"FrameAnimation/baozha/baozha.ExportJson", {"baozha", "baozha"}},
      {"FrameAnimation/shandian2/shandian2.ExportJson", {"shandian2", "shandian2"}},
      {"FrameAnimation/Newflash/Newflash.csb", {"Newflash", "Animation1"}},
      {"FrameAnimation/huoyan/huoyan.csb", {"huoyan", "Animation1"}},
      {"FrameAnimation/baozangh/baozangh.csb", {"baozangh", "Animation1"}},
      {"FrameAnimation/jinbidiaoluo/jinbidiaoluo.csb", {"jinbidiaoluo", "Animation1"}},
      {"FrameAnimation/change_win_effect.csb", {"change_win_effect", "Animation1"}},
  };
  eng::AnimationDataManager* anims = d->getAnimationDataManager();
  // names holds the animation's name and one movement to find in it. For the roll that is
  // rollBack; rollFront is looked up after the loop.
  for (const auto& [file, names] : cases) {
    ASSERT_TRUE(anims->addAnimationFile(file)) << file;
    auto data = anims->getAnimationData(names.first);
    ASSERT_NE(data, nullptr) << file;
    EXPECT_NE(data->findMovement(names.second), nullptr) << file;
  }
  // Relies on the loop above having registered the roll. The count pins the length of one turn at
  // 20 frames.
  EXPECT_EQ(anims->getAnimationData("roll")->findMovement("rollFront")->frames.size(), 20u);
}

TEST_F(ThroughTheEngine, ParticleFilesParseWithTheirTextures) {
  for (const char* file : {"particles/fire.plist", "particles/xuehua.plist", "particles/paopao.plist",
                           "particles/fengye_1.plist", "particles/coins_1.plist", "particles/love_use.plist"}) {
    std::vector<std::uint8_t> bytes = readBytes(runtimePath(file));
    eng::ParticleConfig config;
    std::string error;
    ASSERT_TRUE(eng::ParticleConfig::fromPlist(std::string(bytes.begin(), bytes.end()), config, &error))
        << file << ": " << error;
    EXPECT_GT(config.emissionRate(), 0) << file;
    // The texture name is taken relative to the particle file's own folder, not to the asset root.
    EXPECT_TRUE(std::filesystem::exists(runtimePath(file).parent_path() / config.textureFileName)) << file;
  }
}

TEST_F(ThroughTheEngine, BallsDrawInTheirTintsOverTheLevel) {
  // One frame of the level picture, the shooter and a row of the eight balls, drawn headless.
  // It is also saved beside the contact sheet for review.
  auto surface = eng::HeadlessSurface::create(1280, 720);
  ASSERT_NE(surface, nullptr);
  // Window and design size are equal, so one scene unit is one pixel. The sampling at the end uses
  // scene coordinates as pixel positions and depends on this.
  d->setFrameSize(1280, 720);
  d->setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::FIXED_HEIGHT);
  d->setRenderer(&surface->getRenderer());
  eng::Scene* scene = eng::Scene::create();
  d->runWithScene(scene);
  eng::Node* level = eng::ui::LayoutReader::createNode("Ui/GameScene_1.csb");
  ASSERT_NE(level, nullptr);
  scene->addChild(level);
  // Half of 1280 and half of 720, the middle of the view.
  level->getChildByName("back")->setPosition({640, 360});
  eng::Node* shooter = eng::ui::LayoutReader::createNode("Ui/UIEmitter_1.csb");
  ASSERT_NE(shooter, nullptr);
  shooter->setPosition({640, 110});
  scene->addChild(shooter);
  // Each ball as the game builds it: a recoloured shadow behind a recoloured body frame, the
  // rainbow mark and an effect icon on top.
  for (int type = 1; type <= 8; ++type) {
    eng::Node* ball = eng::Node::create();
    // The balls stand 100 apart, from x 240 for type 1 to x 940 for type 8, all at y 420. The
    // sampling loop repeats this formula, so the two must change together.
    ball->setPosition({240.f + 100.f * (type - 1), 420.f});
    eng::Sprite* shadow = eng::Sprite::createWithSpriteFrameName("shadow.png");
    // The type is part of the frame name: type 3 takes "roll_03.png".
    eng::Sprite* body = eng::Sprite::createWithSpriteFrameName("roll_0" + std::to_string(type) + ".png");
    ASSERT_TRUE(shadow && body);
    shadow->setProgram(eng::RecolourProgram::kName);
    shadow->setPosition({-2, 2});
    shadow->setScale(0.99f);
    body->setProgram(eng::RecolourProgram::kName);
    // Only the body gets a tint; the shadow uses the same program but keeps the colour it was
    // created with. Types start at 1 and the table at 0, hence the subtraction.
    body->setColor(kTints[type - 1]);
    body->setScale(0.89f);
    ball->addChild(shadow, 0);
    ball->addChild(body, 1);
    if (type == 8) ball->addChild(eng::Sprite::createWithSpriteFrameName("caiqiu.png"), 100);
    const char* icons[] = {"huoyan.png", "shandian.png", "shalou.png", "gangzhu.png", "zhunxin.png"};
    // Five icons go to types 2 to 6, so type 2 takes entry 0 and type 6 entry 4. The range check
    // also keeps the index inside the table for types 1, 7 and 8.
    if (type >= 2 && type <= 6) {
      eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName(icons[type - 2]);
      icon->setPosition({0, -60});
      ball->addChild(icon, 100);
    }
    scene->addChild(ball);
  }
  eng::Sprite* end = eng::Sprite::createWithSpriteFrameName("entrance1.png");
  end->setPosition({1100, 250});
  scene->addChild(end);
  for (int i = 0; i < 3; ++i) d->mainLoop(1.0f / 60);
  // Has to follow the loop turns above, as it copies what they have drawn.
  eng::Image frame = surface->readPixels();
  // The folder lies beside the asset root, not in it, so the saved pictures never become part of
  // the tree these tests read. Creating it again when it exists is no error.
  std::filesystem::path review = std::filesystem::path(ORBELA_ASSET_ROOT).parent_path() / "review";
  std::filesystem::create_directories(review);
  surface->savePng((review / "level_preview.png").string());

  // Sample the lit side of each ball body (left of centre, below the gloss) in window pixels.
  auto texel = [&](float x, float y) {
    // Scene y grows upwards and image rows run downwards, so y is flipped: the point (248, 412) is
    // row 308, column 248. Each pixel takes four bytes, of which the first three are returned.
    const std::uint8_t* p = &frame.pixels[(static_cast<size_t>(720 - y) * frame.width + static_cast<size_t>(x)) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  for (int type = 1; type <= 8; ++type) {
    eng::Color3B tint = kTints[type - 1];
    std::array<int, 3> c = texel(240.f + 100.f * (type - 1) + 8, 412);
    // The gap between the strongest and weakest channel measures colour: it is 0 for pure grey and
    // grows with saturation.
    int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
    SCOPED_TRACE("ball type " + std::to_string(type));
    if (type == 8) {
      // White has no strongest channel to look for, so this ball is checked for greyness alone,
      // with 12 levels of tolerance, and skips the checks below.
      EXPECT_LE(hi - lo, 12) << "the rainbow ball's body stays grey";
      continue;
    }
    // The strongest channel of the tint is the strongest on screen, and the body is saturated.
    int want = tint.r >= tint.g && tint.r >= tint.b ? 0 : (tint.g >= tint.b ? 1 : 2);
    // want is 0, 1 or 2 for red, green or blue. The tint (255, 164, 75) gives 0, and (26, 215,
    // 217) gives 2 although green is only 2 lower. Comparing with hi, not with a position, lets a
    // tie on screen pass.
    EXPECT_EQ(c[want], hi) << c[0] << "," << c[1] << "," << c[2];
    // The seven coloured tints have gaps of 180 to 241 themselves, so 90 leaves room for the
    // shading of the grey frame.
    EXPECT_GT(hi - lo, 90) << c[0] << "," << c[1] << "," << c[2];
  }
}

TEST_F(ThroughTheEngine, EndScreensKeepEveryButtonOnTheirPanel) {
  // The result, continue and pause screens drawn side by side (saved for review); each button
  // lies wholly on its panel, so none hangs off the edge or under another screen.
  auto surface = eng::HeadlessSurface::create(1600, 1000);
  ASSERT_NE(surface, nullptr);
  d->setFrameSize(1600, 1000);
  d->setDesignResolutionSize(1600, 1000, eng::ResolutionPolicy::FIXED_HEIGHT);
  d->setRenderer(&surface->getRenderer());
  eng::Scene* scene = eng::Scene::create();
  d->runWithScene(scene);
  // One row per screen: its layout, the name of its panel, where its root goes, and the buttons to
  // check. The positions are the centres of the four quarters of the 1600 by 1000 view.
  const struct {
    const char* file;
    const char* panel;
    eng::Vec2 at;
    std::vector<std::string> buttons;
  } screens[] = {{"Ui/UIGamewin_1.csb", "back", {400, 750}, {"restart", "appwall", "nextgame"}},
                 {"Ui/UIGameover_1.csb", "back", {1200, 750}, {"restart", "appwall", "video"}},
                 {"Ui/Resurrection.csb", "bg", {400, 250}, {"close", "coinbtn", "videobtn"}},
                 {"Ui/UIPause_1.csb", "back", {1200, 250}, {"restart", "appwall", "continue"}}};
  for (const auto& sc : screens) {
    eng::Node* root = eng::ui::LayoutReader::createNode(sc.file);
    ASSERT_NE(root, nullptr) << sc.file;
    root->setPosition(sc.at);
    scene->addChild(root);
    eng::Node* panel = root->getChildByName(sc.panel);
    ASSERT_NE(panel, nullptr) << sc.file;
    // The buttons are direct children of the panel, so their boxes and this size share one space,
    // and the place given to the root has no effect on the result.
    eng::Size size = panel->getContentSize();
    for (const std::string& name : sc.buttons) {
      eng::Node* b = panel->getChildByName(name);
      ASSERT_NE(b, nullptr) << sc.file << " " << name;
      eng::Rect box = b->getBoundingBox();  // in the panel's space
      // Touching an edge is allowed: a box from 0 to exactly the panel's width passes.
      EXPECT_GE(box.getMinX(), 0) << sc.file << " " << name;
      EXPECT_GE(box.getMinY(), 0) << sc.file << " " << name;
      EXPECT_LE(box.getMaxX(), size.width) << sc.file << " " << name;
      EXPECT_LE(box.getMaxY(), size.height) << sc.file << " " << name;
    }
  }
  // The checks above need no drawing; these turns are there for the saved picture.
  for (int i = 0; i < 2; ++i) d->mainLoop(1.0f / 60);
  std::filesystem::path review = std::filesystem::path(ORBELA_ASSET_ROOT).parent_path() / "review";
  std::filesystem::create_directories(review);
  // A picture that cannot be written fails the test.
  EXPECT_TRUE(surface->savePng((review / "end_screens_preview.png").string()));
}

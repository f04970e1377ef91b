// Every shipped layout, animation and particle file read through the engine's own readers, the way
// the game reads them: each loads, shows only pictures that exist, and logs nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/AnimationDataManager.h"
#include "engine/anim/Armature.h"
#include "engine/backend/SdlAudio.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SheetArchive.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/LayoutReader.h"

namespace {

namespace fs = std::filesystem;

// Loads the sheet, runs an empty scene and gathers each log line in lines, so that a test can
// demand silence from the readers. Tests clear lines before each file, which ties a message to the
// file that caused it.
class ShippedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director* d = eng::Director::getInstance();
        d->reset();
        // The root is remembered so that TearDown can put it back for other tests in the same
        // process.
        savedRoot_ = d->getFileUtils()->getAssetRoot();
        d->getFileUtils()->setAssetRoot(ORBELA_ASSET_ROOT);
        d->getTextureCache()->setArchiveKey(eng::SheetKey{{ORBELA_SHEET_KEY}});
        ASSERT_TRUE(d->getSpriteFrameCache()->addSpriteFramesWithFile("Ui/game.plist"));
        scene = eng::Scene::create();
        d->runWithScene(scene);
        // Installed last, so messages from the setup itself are not held against the first file.
        eng::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it is removed before anything else and
        // cannot be called once the fixture is gone.
        eng::setLogSink(nullptr);
        eng::Director* d = eng::Director::getInstance();
        d->reset();
        d->getSpriteFrameCache()->removeAllSpriteFrames();
        d->getFileUtils()->setAssetRoot(savedRoot_);
    }
    // Runtime files under a folder with one of the extensions, as asset names.
    static std::vector<std::string> files(const std::string& folder, std::initializer_list<const char*> extensions) {
        std::vector<std::string> out;
        fs::path root(ORBELA_ASSET_ROOT);
        // Iterating a missing folder would throw. An empty list goes back instead, and the tests
        // then fail on it, so an absent folder never passes as nothing to check.
        if (!fs::exists(root / folder)) return out;
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            for (const char* ext : extensions) {
                // The extension is compared with its dot and with case: ".csb" does not match
                // "x.CSB".
                if (e.is_regular_file() && e.path().extension() == ext) {
                    // Cuts off the root and uses forward slashes on every platform, giving names
                    // such as "Ui/Combox.csb".
                    out.push_back(fs::relative(e.path(), root).generic_string());
                }
            }
        }
        // Directory order is unspecified; sorting makes each run visit the files in the same
        // order.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string joined() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
    eng::Scene* scene = nullptr;
    std::vector<std::string> lines;
    std::string savedRoot_;
};

TEST_F(ShippedFiles, EveryLayoutBuildsItsTreeWithAllItsPictures) {
    auto layouts = files("Ui", {".csb"});
    ASSERT_FALSE(layouts.empty()) << "no layouts in " << ORBELA_ASSET_ROOT;
    for (const auto& name : layouts) {
        lines.clear();
        eng::Node* root = eng::ui::LayoutReader::createNode(name);
        // An expectation, not an assertion: root is not used afterwards, so the remaining layouts
        // are still tried.
        EXPECT_NE(root, nullptr) << name;
        EXPECT_TRUE(lines.empty()) << name << ":\n" << joined();
    }
}

TEST_F(ShippedFiles, EveryAnimationPlaysEachMovementWithExistingFrames) {
    auto animations = files("FrameAnimation", {".csb", ".ExportJson"});
    ASSERT_FALSE(animations.empty());
    auto* manager = eng::Director::getInstance()->getAnimationDataManager();
    eng::Stepper stepper;
    for (const auto& file : animations) {
        lines.clear();
        ASSERT_TRUE(manager->addAnimationFile(file)) << file << ":\n" << joined();
        // The animation of a file is named after its folder, or after the file itself when it
        // lies directly in FrameAnimation/ ("FrameAnimation/change_win_effect.csb").
        std::string name = fs::path(file).parent_path().filename().string();
        // "FrameAnimation/roll/roll.csb" gives "roll" from its folder. For a file directly in
        // FrameAnimation the folder name says nothing, so the name without its extension is used.
        if (name == "FrameAnimation") name = fs::path(file).stem().string();
        eng::Armature* a = eng::Armature::create(name);
        ASSERT_NE(a, nullptr) << file << ":\n" << joined();
        scene->addChild(a);
        for (int m = 0; m < a->getAnimation()->getMovementCount(); ++m) {
            // Started before the next line asks for the duration and the current movement, which
            // belong to the movement being played.
            a->getAnimation()->playWithIndex(m);
            // Raw frames times the length of each, cut to a whole number: 15 frames of 1.5 give
            // 22. The extra step below makes up for the cut and carries play past the end.
            int frames = a->getAnimation()->getRawDuration() * a->getAnimation()->getCurrentMovement()->frameDuration;
            stepper.step(frames + 1);
        }
        EXPECT_TRUE(lines.empty()) << file << ":\n" << joined();
        // Removed so that the steps for the next file do not run this one as well and mix its
        // messages in.
        a->removeFromParent();
    }
}

TEST_F(ShippedFiles, EveryParticleFileRunsWithItsPicture) {
    auto particles = files("particles", {".plist"});
    ASSERT_FALSE(particles.empty());
    eng::Stepper stepper;
    for (const auto& file : particles) {
        lines.clear();
        eng::ParticleSystem* p = eng::ParticleSystem::create(file);
        ASSERT_NE(p, nullptr) << file << ":\n" << joined();
        EXPECT_NE(p->getTexture(), nullptr) << file;
        scene->addChild(p);
        stepper.step(30);
        // After 30 steps some particles must be alive, which catches a file that loads but emits
        // nothing.
        EXPECT_GT(p->getParticleCount(), 0u) << file;
        EXPECT_TRUE(lines.empty()) << file << ":\n" << joined();
        p->removeFromParent();
    }
}

TEST_F(ShippedFiles, EverySoundDecodesThroughTheMixer) {
    auto sounds = files("Sound", {".mp3"});
    ASSERT_FALSE(sounds.empty());
    eng::FileUtils* f = eng::Director::getInstance()->getFileUtils();
    eng::SdlAudio audio([f](const std::string& name) { return f->fullPathForFilename(name); });
    // Comes after the check for an empty list, so missing sounds fail even on a machine without
    // audio.
    if (!audio.hasDevice()) GTEST_SKIP() << "no audio device, not even the dummy one";
    for (const auto& name : sounds) {
        lines.clear();
        unsigned id = audio.playEffect(name);
        EXPECT_NE(id, eng::AudioEngine::kInvalidEffectId) << name;
        // The sound is started and stopped at once; nothing waits for it to play through.
        audio.stopEffect(id);
        EXPECT_TRUE(lines.empty()) << name << ":\n" << joined();
    }
}

// The game sets the roll's speed scale to steps moved x 600 / 157.08 (157.08 steps: once round a
// ball); the shipped movement's own scale must turn that into one turn of its frames per round.
TEST_F(ShippedFiles, TheRollTurnsOnceForEachBallCircumferenceItMoves) {
    auto* manager = eng::Director::getInstance()->getAnimationDataManager();
    ASSERT_TRUE(manager->addAnimationFile("FrameAnimation/roll/roll.csb"));
    eng::Armature* roll = eng::Armature::create("roll");
    ASSERT_NE(roll, nullptr);
    scene->addChild(roll);
    int loops = 0;
    roll->getAnimation()->setMovementEventCallFunc([&](eng::Armature*, eng::MovementEventType t, const std::string&) {
        // The comparison adds 1 for a completed loop and 0 for any other event.
        loops += t == eng::MovementEventType::LOOP_COMPLETE;
    });
    roll->getAnimation()->play("rollFront", 1);
    const float stepsPerFrame = 2;
    // At 2 steps a frame the scale is 2 / 157.08 x 600, about 7.64, and one round takes about 78.5
    // frames.
    roll->getAnimation()->setSpeedScale(stepsPerFrame / 157.07964f * 600);
    eng::Stepper stepper;
    // Two rounds are 314.16 steps. 150 frames make 300 and fall just short, while 10 more make 320
    // and pass it, so a roll turning noticeably too fast or too slow misses one of the two counts.
    stepper.step(150);  // 300 steps: not quite twice round
    EXPECT_EQ(loops, 1);
    stepper.step(10);  // 320 steps
    EXPECT_EQ(loops, 2);
}

}  // namespace

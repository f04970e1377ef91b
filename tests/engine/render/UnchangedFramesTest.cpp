// A frame that would show what the output already shows is neither drawn nor presented; anything
// that changes a pixel draws again: a touch, a timer, an action, a text, a picture's pixels, a resize.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "tests/engine/support/EngineTest.h"

namespace eng::test {
namespace {

// Counts what reaches the device.
class DeviceLog : public Renderer {
public:
    // The counters move only when the base class calls a device hook, so a frame it decides to
    // skip leaves them as they were.
    int presents = 0, draws = 0, clears = 0;
    int getPixelsWide() const override { return wide; }
    int getPixelsHigh() const override { return 720; }
    // Open to the tests, so the reported output can grow without the director being told.
    int wide = 1280;

protected:
    void deviceClear(Color4B) override { ++clears; }
    void deviceSetClip(const PixelRect*) override {}
    void deviceDrawGeometry(Texture*, BlendMode, const Vertex*, int, const int*, int) override { ++draws; }
    void devicePresent() override { ++presents; }
};

class UnchangedFrames : public EngineTest {
protected:
    // The renderer goes in before a test takes its steps, so presents count from the first frame.
    // Both sprites share one texture, which lets them batch into a single draw call.
    void SetUp() override {
        EngineTest::SetUp();
        director().setRenderer(&device);
        picture = solidTexture(16, 16, {200, 40, 40, 255});
        sprite = Sprite::createWithTexture(picture.get());
        sprite->setPosition({100, 100});
        scene->addChild(sprite);
        other = Sprite::createWithTexture(picture.get());
        other->setPosition({400, 300});
        scene->addChild(other);
    }
    void TearDown() override {
        // The device is a member of the fixture, so the director drops its pointer while the
        // device still exists.
        director().setRenderer(nullptr);
        EngineTest::TearDown();
    }
    // Presents over the next n frames.
    int presentsOver(int n) {
        // Taken as a difference, so presents made earlier in the test do not count.
        const int before = device.presents;
        stepper.step(n);
        return device.presents - before;
    }

    DeviceLog device;
    RefPtr<Texture> picture;
    // Plain pointers: the scene keeps both sprites alive once they are added.
    Sprite* sprite = nullptr;
    Sprite* other = nullptr;
};

TEST_F(UnchangedFrames, AStillSceneIsPresentedOnceThenNeverWhileTheLogicRunsOn) {
    int ticks = 0;
    scene->schedule([&ticks](float) { ++ticks; }, "tick");
    EXPECT_EQ(presentsOver(1), 1) << "the first frame is shown";
    EXPECT_EQ(presentsOver(120), 0);
    EXPECT_EQ(ticks, 121) << "the logic still steps every 1/60 s";
    // Skipped frames count here too: 1 + 120 steps, of which just the first reached the output.
    EXPECT_EQ(director().getFramesDrawn(), 121u);
    EXPECT_EQ(director().getFramesPresented(), 1u);
    EXPECT_FALSE(director().wasLastFramePresented());
    EXPECT_EQ(device.getPresentStats().frames, 121u);
    EXPECT_EQ(device.getPresentStats().presented, 1u);
    // One call for two sprites, and the 120 skipped frames after it have not reset the figure to
    // 0.
    EXPECT_EQ(device.getLastFrameStats().drawCalls, 1) << "the frame's figures stay those of the picture shown";
}

TEST_F(UnchangedFrames, ATouchThatChangesANodeIsPresentedAndHoldingStillIsNot) {
    auto* listener = EventListenerTouchOneByOne::create();
    // Returning true claims the touch; without it onTouchEnded would not be called for the
    // release.
    listener->onTouchBegan = [this](Touch*) {
        sprite->setColor({90, 90, 255});
        return true;
    };
    listener->onTouchEnded = [this](Touch*) { sprite->setColor({255, 255, 255}); };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, sprite);
    // Gets the first picture out of the way, so the next present can only come from the press.
    stepper.step(2);
    stepper.touchDown(0, {100, 100});
    EXPECT_EQ(presentsOver(1), 1) << "the press tints the sprite";
    EXPECT_EQ(presentsOver(30), 0) << "held still, nothing changes";
    stepper.touchUp(0, {100, 100});
    EXPECT_EQ(presentsOver(1), 1) << "the release brings the colour back";
    EXPECT_EQ(presentsOver(30), 0);
}

TEST_F(UnchangedFrames, ATimerThatMovesANodeIsPresentedOnceAndOnlyThen) {
    scene->scheduleOnce([this](float) { other->setPosition({420, 300}); }, 1.0f, "move");
    stepper.step(2);
    int presentedAt = -1;
    // Stepped one at a time to learn which frame presents; frames 1 and 2 are already spent.
    for (int frame = 3; frame <= 120; ++frame)
        if (presentsOver(1) == 1) {
            EXPECT_EQ(presentedAt, -1) << "presented twice, again at frame " << frame;
            presentedAt = frame;
        }
    // 1.0 s is 60 steps of 1/60 s. The range 60 to 62 allows for summed float steps falling just
    // short of the delay.
    EXPECT_NEAR(presentedAt, 61, 1) << "the frame the timer moves the sprite in";
}

TEST_F(UnchangedFrames, AnActionIsPresentedEveryFrameItMovesAndNotAfter) {
    stepper.step(2);
    // 0.5 s is 30 frames, about 2 units of movement in each. The bounds below leave one frame for
    // the end of the move to fall into the second batch.
    sprite->runAction(MoveBy::create(0.5f, {60, 0}));
    EXPECT_GE(presentsOver(30), 29) << "every frame of the move shows";
    EXPECT_LE(presentsOver(30), 1) << "once it ends the picture stands";
}

// Each cause starts from a picture already presented and must give exactly one present, so none
// can hide behind another.
TEST_F(UnchangedFrames, AResizeAnExposedOutputAndNewPixelsAreEachPresented) {
    stepper.step(3);
    director().resizeFrame(1000, 720);
    EXPECT_EQ(presentsOver(1), 1) << "a resize";
    EXPECT_EQ(presentsOver(5), 0);
    device.wide = 1100;  // the output grew without the director hearing of it
    EXPECT_EQ(presentsOver(1), 1) << "another output size";
    device.invalidateOutput();
    EXPECT_EQ(presentsOver(1), 1) << "the window lost its picture";
    director().setNeedsDrawing();
    EXPECT_EQ(presentsOver(1), 1) << "the host asked for a frame";
    // The sprite, its texture object and its place stay the same, so the edit has to be noticed
    // through the texture itself.
    picture->editImage({0, 0, 4, 4});
    EXPECT_EQ(presentsOver(1), 1) << "the picture's pixels changed under the same sprite";
    EXPECT_EQ(presentsOver(5), 0);
}

TEST_F(UnchangedFrames, AStillFrameShowsALostPictureAgainWithoutStepping) {
    int ticks = 0;
    scene->schedule([&ticks](float) { ++ticks; }, "tick");
    sprite->runAction(MoveBy::create(2.0f, {120, 0}));
    // The move lasts 120 frames, so all 10 steps present and it is still under way when the
    // animation stops. A step taken by drawStill would therefore shift the sprite and show up
    // below.
    stepper.step(10);
    director().stopAnimation();  // in the background
    const int ticksBefore = ticks;
    const Vec2 placeBefore = sprite->getPosition();
    const auto framesBefore = director().getTotalFrames();
    director().drawStill();
    EXPECT_EQ(device.presents, 10) << "the output still shows that frame";
    device.invalidateOutput();  // covered and uncovered
    director().drawStill();
    EXPECT_EQ(device.presents, 11) << "the picture comes back";
    EXPECT_TRUE(device.isOutputValid());
    EXPECT_EQ(ticks, ticksBefore) << "no logic ran";
    EXPECT_EQ(sprite->getPosition(), placeBefore) << "no action moved";
    EXPECT_EQ(director().getTotalFrames(), framesBefore) << "no step was taken";
    director().startAnimation();
}

// The setters did run, but what counts is the state the frame ends up drawing. The zero delay puts
// the call-back inside the three frames counted.
TEST_F(UnchangedFrames, ANodeChangedAndChangedBackWithinAFrameIsNotPresented) {
    stepper.step(2);
    scene->scheduleOnce(
        [this](float) {
            other->setPosition({500, 300});
            other->setPosition({400, 300});
        },
        0.0f, "back");
    EXPECT_EQ(presentsOver(3), 0) << "the frame looks the same as the last";
}

TEST_F(UnchangedFrames, APictureFreedAndAnotherMadeAtItsAddressIsStillANewPicture) {
    stepper.step(2);
    // Same sizes and colours: the allocator may hand the new one the old one's address.
    for (int i = 0; i < 4; ++i) {
        RefPtr<Texture> fresh = solidTexture(16, 16, {10, 200, 10, 255});
        other->setTexture(fresh.get());
        // From the second round on the new pixels equal those already on show, so this present
        // comes from telling the textures apart, not from comparing colours.
        EXPECT_EQ(presentsOver(1), 1) << "swap " << i;
        picture = fresh;
    }
}

}  // namespace
}  // namespace eng::test

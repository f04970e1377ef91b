/*
 * Checks reference counting with an autorelease pool, and that an affine transform followed by its
 * inverse gives back the point.
 */
#include <gtest/gtest.h>

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"

namespace {

struct Probe : eng::Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessHeld) {
    int deaths = 0;
    auto* loose = new Probe(&deaths);
    loose->autorelease();
    // new gives one reference, which autorelease leaves for the pool to drop, and the RefPtr adds
    // a second. The drain therefore takes held from 2 to 1 but destroys loose.
    eng::RefPtr<Probe> held(static_cast<Probe*>((new Probe(&deaths))->autorelease()));
    EXPECT_EQ(held->getReferenceCount(), 2);
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(held->getReferenceCount(), 1);
    held = nullptr;
    EXPECT_EQ(deaths, 2);
}

TEST(AffineTransform, InverseUndoesRotationScaleAndTranslation) {
    auto t = eng::AffineTransform::translation(10, -4) * eng::AffineTransform::rotation(0.7f) *
             eng::AffineTransform::scaling(2, 0.5f);
    eng::Vec2 p{3, 7};
    eng::Vec2 back = t.inverted().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}

}  // namespace

// A combo in play copies the badge the level built when it opened: it builds no layout, and it looks as a badge built from its layout there and then.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/play/GameScene.h"
#include "game/popup/PopupTexts.h"
#include "game/support/ShippedFixture.h"

namespace {

using ComboBadge = shipped::ShippedTest;

// The badge as a combo built it from its layout before the level kept one ready.
eng::Node* badgeFromLayout(int n) {
    // The badge is the layout's "back" child, not its root. A null at either step returns null, so
    // that the caller can fail the test.
    eng::Node* loaded = eng::ui::LayoutReader::createNode("Ui/Combox.csb");
    eng::Node* badge = loaded ? loaded->getChildByName("back") : nullptr;
    if (!badge) return nullptr;
    // The order matters: retain keeps the node alive while its parent lets go, and autorelease
    // then hands that reference back, so the caller has to attach the node to a parent to keep it.
    badge->retain();
    badge->removeFromParentAndCleanup(false);
    badge->autorelease();
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    if (auto* num = dynamic_cast<eng::ui::TextAtlas*>(badge->getChildByName("num"))) num->setString(text);
    if (auto* word = dynamic_cast<eng::ui::Text*>(badge->getChildByName("title"))) {
        word->setDrawnFromLevelSheet(true);
        word->setString(popuptexts::text(popuptexts::kCombo));
        // Comes after setString because the width to fit depends on the text.
        popuptexts::fitWidth(word, GameScene::kComboWordWidth);
    }
    badge->setScale(GameScene::kComboBadgeScale);
    badge->enableCascadeOpacityInTree();
    return badge;
}

TEST_F(ComboBadge, ACombosBadgeBuildsNoLayout) {
    GameScene* level = openLevel(1121);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->comboBadgeModel(), nullptr);
    stepper.step(2);
    for (int n : {1, 5, 12}) {
        // Taken right before the combo and compared after two steps, so a layout built by the call
        // or during those steps is counted.
        const std::size_t built = eng::ui::LayoutReader::builtCount();
        level->addComboxEffect(n, eng::Vec2(640, 400));
        stepper.step(2);
        EXPECT_EQ(eng::ui::LayoutReader::builtCount(), built) << n << ": a layout was built in play";
        eng::Node* badge = level->playField->getChildByName("combo_badge");
        ASSERT_NE(badge, nullptr) << n;
        EXPECT_NE(badge, level->comboBadgeModel()) << n << ": the model itself went on screen";
        auto* count = dynamic_cast<eng::ui::TextAtlas*>(badge->getChildByName("num"));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getString(), std::to_string(n));
    }
    // The model is read after the last combo, 12, so a count that leaked into it would still be
    // there.
    auto* modelCount = dynamic_cast<eng::ui::TextAtlas*>(level->comboBadgeModel()->getChildByName("num"));
    ASSERT_NE(modelCount, nullptr);
    EXPECT_NE(modelCount->getString(), "12") << "a combo's count was written into the model";
}

TEST_F(ComboBadge, TheCopiedBadgeDrawsAsOneBuiltFromItsLayout) {
    GameScene* level = openLevel(1121);
    ASSERT_NE(level, nullptr);
    stepper.step(2);
    level->addComboxEffect(7, eng::Vec2(640, 400));
    eng::Node* shown = level->playField->getChildByName("combo_badge");
    ASSERT_NE(shown, nullptr);
    // Held at its resting look, so both frames show the same badge.
    shown->stopAllActions();
    shown->setOpacity(255);
    // The position is saved before the badge is removed, so the rebuilt one is drawn in the same
    // place.
    const eng::Vec2 at = shown->getPosition();
    const eng::Image copied = frame("combo_copied");

    // The copy must be gone before the next frame, or it would be drawn together with the rebuilt
    // badge.
    shown->removeFromParent();
    eng::Node* built = badgeFromLayout(7);
    ASSERT_NE(built, nullptr);
    built->setPosition(at);
    built->setOpacity(255);
    level->playField->addChild(built, 999);
    const eng::Image fromLayout = frame("combo_from_layout");

    built->removeFromParent();
    // A frame with no badge guards the comparison: two frames that both lacked it would be equal
    // too.
    const eng::Image without = frame("combo_none");
    ASSERT_EQ(copied.width, fromLayout.width);
    ASSERT_EQ(copied.height, fromLayout.height);
    EXPECT_TRUE(copied.pixels == fromLayout.pixels) << "the copied badge draws otherwise";
    EXPECT_FALSE(copied.pixels == without.pixels) << "no badge was drawn";
}

}  // namespace

// The words among the play sheet's sprites (the HUD's level word, the combo badge's word) draw
// from the sheet's level shelf, so they do not split its run.
#include <gtest/gtest.h>

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/play/GameScene.h"
#include "game/support/ShippedFixture.h"

namespace {

using PlaySheetWords = shipped::ShippedTest;

TEST_F(PlaySheetWords, TheHudAndComboWordsDrawFromThePlaySheet) {
    GameScene* level = openLevel(1121);
    ASSERT_NE(level, nullptr);
    stepper.step(2);
    eng::Texture* sheet = director->getSpriteFrameCache()->getSpriteFrameByName("shadow.png")->getTexture();
    eng::Node* plate = level->playField->findDescendantByName("Image_9");
    ASSERT_NE(plate, nullptr);
    auto* word = dynamic_cast<eng::ui::Text*>(plate->getChildByName("level_title"));
    ASSERT_NE(word, nullptr);
    // The picture a draw takes (the fixture draws no frames).
    ASSERT_NE(word->getTextTexture(), nullptr);
    ASSERT_NE(word->getSheetFrame(), nullptr);
    EXPECT_EQ(word->getSheetFrame()->getTexture(), sheet);
    level->addComboxEffect(3, eng::Vec2(640, 400));
    stepper.step(2);
    eng::Node* badge = level->playField->getChildByName("combo_badge");
    ASSERT_NE(badge, nullptr);
    auto* combo = dynamic_cast<eng::ui::Text*>(badge->getChildByName("title"));
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->getTextTexture(), nullptr);
    ASSERT_NE(combo->getSheetFrame(), nullptr);
    EXPECT_EQ(combo->getSheetFrame()->getTexture(), sheet);
}

}  // namespace

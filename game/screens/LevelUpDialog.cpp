/*
 * Builds the whole plate in one pass of init: it opens the popup frame, sets the light ring
 * turning, adds the title, writes the level and the gold and puts the closing button on. Texts and
 * pictures are looked up by name in the frame's layout, and one that is not found is skipped. The
 * order matters for the gold, because updataGoldExpPos leaves the figure at zero and init writes
 * the total after it. The mask and the button both end in closeTouch, which shows the owner again
 * and removes the plate.
 */
#include "game/screens/LevelUpDialog.h"

#include <cmath>
#include <cstdio>

#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/popup/PopupButtons.h"
#include "game/popup/PopupTexts.h"
#include "game/sound/SoundManager.h"

namespace {
// The longest int, a minus and ten digits, fits the 24 bytes with the slash some patterns put
// before it.
std::string format(const char* pattern, int n) {
    char text[24];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}
}  // namespace

LevelUpDialog* LevelUpDialog::create(int newLevel, int oldLevel, int gold, eng::Node* owner) {
    return eng::createAutoreleased<LevelUpDialog>(newLevel, oldLevel, gold, owner);
}

eng::Node* LevelUpDialog::mask() const { return frame_.mask; }

bool LevelUpDialog::init(int newLevel, int /*oldLevel: the plate shows the new one*/, int gold, eng::Node* owner) {
    if (!Widget::init()) return false;
    SoundManager::getInstance()->playEffectSound("Sound/levelup.mp3");
    targetLevel = newLevel;
    goldTotal = gold;
    owner_ = owner;
    frame_.onMaskReleased = [this] { closeTouch(this, TouchEventType::ENDED); };
    if (!frame_.open(this, popups::kLevelUpDialog)) return false;

    if (auto* ring = dynamic_cast<eng::ui::ImageView*>(seek(frame_.root, "quan"))) {
        ring->loadTexture("temp/shengjilight.png");
        ring->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(0.01f),
            eng::CallFuncN::create([](eng::Node* n) { n->setRotation(n->getRotation() + 1); }))));
    }
    // The ribbon of the plate carries no words of its own.
    if (eng::ui::Widget* plate = frame_.panel)
        popuptexts::addTitle(plate, popuptexts::kLevelUpTitle, plate->getContentSize().width * 0.5f,
                             plate->getContentSize().height - 110, 50);
    // The plate shows what it celebrates from its first frame: the new level and the gold it paid.
    levelLabel = dynamic_cast<eng::ui::TextAtlas*>(seek(frame_.root, "level"));
    shownLevel = newLevel;
    if (levelLabel) levelLabel->setString(format("%d", newLevel));
    updataGoldExpPos();
    shownGold = goldTotal;
    if (goldFigure) goldFigure->setString(format("/%d", goldTotal));
    addGoOnButton();
    return true;
}

void LevelUpDialog::addGoOnButton() {
    eng::ui::Widget* plate = frame_.panel;
    if (!plate) return;
    auto* button = eng::ui::Button::create("btn_answer_yes.png", "", "", eng::ui::Widget::TextureResType::PLIST);
    if (!button) return;
    button->setName("btn_go");
    button->setTitleText(popuptexts::text(kGoOnText));
    button->setTitleFontSize(30);
    if (eng::ui::Text* words = button->getTitleRenderer()) {
        words->enableOutline(eng::Color4B(30, 90, 26, 255), popuptexts::outlineFor(30));
        // Both widths are in the button's own units, so the scale set below shrinks words and
        // button together and the margin of 14 at each side shrinks with them.
        popuptexts::fitWidth(words, button->getContentSize().width - 28);
    }
    button->setScale(0.8f);
    button->setPosition(eng::Vec2(plate->getContentSize().width / 2, 50));
    plate->addChild(button, 60);
    wireButton(button, [this] { closeTouch(this, TouchEventType::ENDED); }, false);
}

void LevelUpDialog::updataGoldExpPos() {
    eng::ui::Widget* back = frame_.panel;
    eng::ui::Widget* icon = seek(frame_.root, "gold");
    if (!back || !icon) return;
    if (!goldFigure) {
        // The slash stands just before 0 in ASCII, so as the start character it owns the first
        // cell of the picture and the digits follow it.
        goldFigure = eng::ui::TextAtlas::create("/0123456789", "temp/exp_number.png", 25, 41, "/");
        if (!goldFigure) return;
        back->addChild(goldFigure);
        goldFigure->setPosition(icon->getPosition());
    }
    // The final text goes in only to be measured, so the pair is centred for the width it will
    // show. On a panel 600 wide, an icon of 80 and a figure of 120 leave 400 free: the icon's
    // centre goes to 240 and the figure's to 340.
    goldFigure->setString(format("/%d", goldTotal));
    const float iconWidth = icon->getContentSize().width * icon->getScaleX();
    const float figureWidth = goldFigure->getContentSize().width * goldFigure->getScaleX();
    const float free = back->getContentSize().width - (iconWidth + figureWidth);
    icon->setPositionX(free / 2 + iconWidth / 2);
    goldFigure->setPositionX(free / 2 + iconWidth + figureWidth / 2);
    goldFigure->setString("/0");
}

void LevelUpDialog::closeTouch(eng::Ref*, TouchEventType event) {
    if (event != TouchEventType::ENDED) return;
    SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
    if (owner_) owner_->setVisible(true);
    // Comes last, since leaving the parent can free this dialog.
    removeFromParent();
}

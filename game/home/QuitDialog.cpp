/*
 * Builds the popup with two answers, stay or quit, on top of a layout opened by PopupFrame. init()
 * adds the title and the band with its heart and line in code, then labels and wires the two
 * buttons. Staying and a tap on the mask both go through animationClose() to the frame's close;
 * quitting calls LoginScene::showExitAdv() and leaves the popup open.
 */
#include "game/home/QuitDialog.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/host/LoginScene.h"
#include "game/popup/PopupButtons.h"
#include "game/popup/PopupTexts.h"

namespace {
void label(eng::ui::Widget* widget, int textId, const eng::Color4B& outline) {
    auto* button = dynamic_cast<eng::ui::Button*>(widget);
    if (!button) return;
    button->setTitleText(popuptexts::text(textId));
    button->setTitleFontSize(30);
    if (eng::ui::Text* words = button->getTitleRenderer()) {
        words->enableOutline(outline, popuptexts::outlineFor(30));
        // The 28 leaves 14 free on each side of centred words.
        popuptexts::fitWidth(words, button->getContentSize().width - 28);
    }
}
}  // namespace

QuitDialog* QuitDialog::create() { return eng::createAutoreleased<QuitDialog>(); }

bool QuitDialog::init() {
    if (!Widget::init()) return false;
    frame_.onMaskReleased = [this] { animationClose(); };
    if (!frame_.open(this, popups::kQuitDialog)) return false;
    if (eng::ui::Widget* panel = frame_.panel) {
        const eng::Size size = panel->getContentSize();
        popuptexts::addTitle(panel, kTitleText, size.width / 2, size.height - 38, 36);
        composeBand(panel);
    }
    eng::ui::Widget* stay = seek(frame_.root, "stay");
    eng::ui::Widget* quit = seek(frame_.root, "quit");
    label(stay, kStayText, eng::Color4B(30, 90, 26, 255));
    label(quit, kQuitText, eng::Color4B(122, 26, 18, 255));
    wireButton(stay, [this] { animationClose(); });
    wireButton(quit, [this] {
        // The popup stays up after this answer, so the flag keeps a second tap from asking for the
        // exit advert again.
        if (answered_) return;
        answered_ = true;
        LoginScene::showExitAdv();
    });
    return true;
}

void QuitDialog::composeBand(eng::Node* panel) {
    // The light band between the ribbon and the answers: a heart and a word on what waits at home.
    const float bandX = 36, bandWidth = 408, bandY = panel->getContentSize().height - 126;
    eng::Sprite* heart = eng::Sprite::createWithSpriteFrameName("buyloveone.png");
    // Without the heart's picture its width and gap count as 0, and the words are centred alone.
    const float heartWidth = heart ? 48 * kHeartScale : 0;
    const float gap = heart ? 8 : 0;
    auto* words = eng::ui::Text::create(popuptexts::text(kLineText), "", kLineSize);
    if (!words) return;
    words->setName("line");
    // Dark ink on the light band: an outline would blur a line this small.
    words->setTextColor(eng::Color4B(20, 44, 96, 255));
    popuptexts::fitWidth(words, bandWidth - 24 - heartWidth - gap);
    // fitWidth() may have scaled the words down, so the drawn width is the content width times the
    // scale.
    const float wordsWidth = words->getContentSize().width * words->getScaleX();
    // Heart, gap and words are centred as one group. Words 200 wide give left = 36 + (408 - 52.8 -
    // 8 - 200) / 2 = 109.6.
    const float left = bandX + (bandWidth - heartWidth - gap - wordsWidth) / 2;
    if (heart) {
        heart->setName("heart");
        heart->setScale(kHeartScale);
        heart->setPosition({left + heartWidth / 2, bandY});
        panel->addChild(heart);
    }
    words->setPosition({left + heartWidth + gap + wordsWidth / 2, bandY});
    panel->addChild(words);
}

void QuitDialog::animationClose() { frame_.close(); }

#include "desktop/HostOverlays.h"

#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/popup/PopupButtons.h"
#include "game/popup/PopupFrame.h"
#include "game/popup/PopupStyle.h"
#include "game/popup/PopupTexts.h"

namespace {

using eng::ui::Text;
using O = PopupStyle::Opening;

// Both stand in for the phone's own screens in the game's dress: a veil over the whole window, a
// panel with its ribbon, the game's buttons and words in the player's language.
const PopupStyle kVideoStyle{HostOverlays::kVideoName, "Ui/HostVideo.csb", "back", "temp/win_back.png", 0.1f, 220,
                             false, O::Scale, 0, 0, "", false};
const PopupStyle kRanksStyle{HostOverlays::kRanksName, "Ui/HostRanks.csb", "back", "temp/achievbox.png", 0.1f, 200,
                             true, O::Scale, 0, 0, "", false};

const eng::Color4B kInk(43, 26, 46, 255);
const eng::Color3B kBrown(110, 58, 22);

class HostScreen : public eng::Layer {
public:
    using Layer::init;
    bool init(const PopupStyle& style) { return Layer::init() && frame_.open(this, style); }
    PopupFrame frame_;
};

Text* words(eng::Node* parent, const std::string& text, float size, eng::Vec2 at, eng::Color3B colour,
            eng::Vec2 anchor = {0.5f, 0.5f}) {
    Text* t = Text::create("", "", size);
    t->setTextColor(eng::Color4B(colour.r, colour.g, colour.b, 255));
    t->setAnchorPoint(anchor);
    t->setString(text);
    t->setPosition(at);
    parent->addChild(t, 5);
    return t;
}

void labelButton(eng::ui::Widget* widget, int textId, const eng::Color4B& outline) {
    auto* button = dynamic_cast<eng::ui::Button*>(widget);
    if (!button) return;
    button->setTitleText(popuptexts::text(textId));
    button->setTitleFontSize(30);
    if (Text* t = button->getTitleRenderer()) {
        t->enableOutline(outline, popuptexts::outlineFor(30));
        popuptexts::fitWidth(t, button->getContentSize().width - 28);
    }
}

// Removal waits for the next action step: the overlay may be closing from its own touch call-back.
void removeFromRunning(const char* name) {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    // If the scene has changed since the overlay opened, the name isn't found and there is nothing
    // to remove.
    eng::Node* overlay = running ? running->getChildByName(name) : nullptr;
    if (!overlay) return;
    overlay->setName("");  // closing: a new overlay of the same kind may open meanwhile
    overlay->runAction(eng::RemoveSelf::create());
}

}  // namespace

void HostOverlays::openVideo(DesktopHost& host) {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running) return;
    running->removeChildByName(kVideoName);
    auto* screen = eng::createAutoreleased<HostScreen>(kVideoStyle);
    if (!screen) return;
    eng::ui::Widget* panel = screen->frame_.panel;
    if (panel) {
        const eng::Size size = panel->getContentSize();
        popuptexts::addTitle(panel, kVideoTitleText, size.width / 2, size.height - 40);
    }
    // The countdown in the middle of the dark screen, the track along its foot filling as it runs.
    eng::Node* tv = seek(screen->frame_.root, "screen");
    Text* countdown = nullptr;
    if (tv) {
        const eng::Size s = tv->getContentSize();
        countdown = words(tv, std::to_string(host.videoSecondsLeft()), 84, {s.width * 0.58f, s.height * 0.55f},
                          eng::Color3B(255, 255, 255));
        countdown->enableOutline(kInk, popuptexts::outlineFor(84));
        countdown->setName("countdown");
    }
    auto* track = dynamic_cast<eng::ui::LoadingBar*>(seek(screen->frame_.root, "track"));
    if (track && tv) {
        // Laid into the groove along the screen's foot (420 x 12, its centre 36 above the bottom).
        const eng::Size bar = track->getContentSize();
        if (bar.width > 0 && bar.height > 0) track->setScale(416 / bar.width, 10 / bar.height);
        track->setPosition(tv->getPosition() + eng::Vec2(0, 36 - tv->getContentSize().height / 2));
    }
    if (auto* wait = dynamic_cast<Text*>(seek(screen->frame_.root, "wait"))) {
        wait->setString(popuptexts::text(kVideoWaitText));
        if (panel) popuptexts::fitWidth(wait, panel->getContentSize().width - 90);
    }
    eng::ui::Widget* close = seek(screen->frame_.root, "close");
    labelButton(close, kCloseText, eng::Color4B(122, 26, 18, 255));
    wireButton(close, [&host] { host.closeVideo(); });
    // The countdown and the track show the host's own clock; they only read it.
    screen->schedule(
        [countdown, track, &host](float) {
            const int left = host.videoSecondsLeft();
            if (countdown) countdown->setString(std::to_string(left));
            if (track)
                track->setPercent(100.0f * (1.0f - float(left) / DesktopHost::kVideoSeconds));
        },
        "countdown");
    running->addChild(screen, kOverlayZOrder);
}

// Reached both from the close button and when the countdown runs out.
void HostOverlays::closeVideo() { removeFromRunning(kVideoName); }

void HostOverlays::openRanks(DesktopHost& host) {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running) return;
    running->removeChildByName(kRanksName);
    auto* screen = eng::createAutoreleased<HostScreen>(kRanksStyle);
    if (!screen) return;
    auto hide = [&host] {
        host.hideRanks();
        removeFromRunning(kRanksName);
    };
    screen->frame_.onMaskReleased = hide;
    eng::ui::Widget* panel = screen->frame_.panel;
    if (!panel) return;
    const eng::Size size = panel->getContentSize();
    popuptexts::addTitle(panel, kRanksTitleText, size.width / 2, size.height - 44, 32);
    wireButton(seek(screen->frame_.root, "close"), hide);

    // A board as a phone's leaderboard shows it: the place, the board, the player, the best.
    const float rowX = size.width / 2, top = 410;
    const float cols[] = {rowX - 270, rowX - 200, rowX + 40, rowX + 275};
    words(panel, popuptexts::text(kPlaceText), 20, {cols[0], top}, kBrown);
    words(panel, popuptexts::text(kBoardText), 20, {cols[1], top}, kBrown, {0, 0.5f});
    words(panel, popuptexts::text(kPlayerText), 20, {cols[2], top}, kBrown, {0, 0.5f});
    words(panel, popuptexts::text(kBestText), 20, {cols[3], top}, kBrown, {1, 0.5f});
    const struct {
        const char* board;
        int textId;
    } boards[] = {{"score", kScoreBoardText}, {"level", kLevelBoardText}, {"exp", kExpBoardText}};
    float y = top - 68;
    for (const auto& b : boards) {
        const int best = host.best(b.board);
        auto* row = eng::ui::ImageView::create("temp/achievarticle.png");
        row->setPosition({rowX, y});
        row->setName(b.board);
        panel->addChild(row, 2);
        const float dx = row->getContentSize().width / 2 - rowX;  // panel columns in the row's space
        const float mid = row->getContentSize().height / 2;
        // With a best sent the player holds the board's first place; with none there is no place yet.
        if (eng::Sprite* medal = eng::Sprite::createWithSpriteFrameName("rank_medal.png")) {
            medal->setPosition({cols[0] + dx, mid + 2});
            medal->setOpacity(best > 0 ? 255 : 90);
            row->addChild(medal, 1);
        }
        Text* place = words(row, best > 0 ? "1" : "-", 26, {cols[0] + dx, mid - 6}, eng::Color3B(255, 255, 255));
        place->enableOutline(kInk, popuptexts::outlineFor(26));
        place->setName("place");
        words(row, popuptexts::text(b.textId), 24, {cols[1] + dx, mid}, eng::Color3B(122, 52, 18), {0, 0.5f});
        words(row, popuptexts::text(kYouText), 24, {cols[2] + dx, mid}, eng::Color3B(122, 52, 18), {0, 0.5f});
        Text* value = words(row, std::to_string(best), 30, {cols[3] + dx, mid}, eng::Color3B(96, 40, 12), {1, 0.5f});
        value->setName("best");
        y -= 96;
    }
    words(panel, popuptexts::text(kTapCloseText), 20, {rowX, 66}, kBrown);
    running->addChild(screen, kOverlayZOrder);
}

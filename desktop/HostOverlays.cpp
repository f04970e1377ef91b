/*
 * Builds the host's screens out of engine widgets and adds them to the running scene under fixed
 * names, by which they are found again for removal. The panels hold no state of their own: they
 * read the host and pass taps back to it. They keep a reference to the host, so it must outlive
 * them. With no running scene, nothing opens.
 */
#include "desktop/HostOverlays.h"

#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace {

using eng::ui::Layout;
using eng::ui::Text;

// A full-window panel that takes every touch, so nothing beneath reacts while it is open.
Layout* coverPanel(const char* name, uint8_t opacity) {
    eng::Size win = eng::Director::getInstance()->getWinSize();
    Layout* panel = Layout::create();
    panel->setName(name);
    panel->setContentSize(win);
    panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(eng::Color3B(12, 16, 28));
    panel->setBackGroundColorOpacity(opacity);
    panel->setTouchEnabled(true);
    panel->setSwallowTouches(true);
    return panel;
}

Text* line(eng::Node* parent, const std::string& text, float size, eng::Vec2 position) {
    Text* t = Text::create(text, "", size);
    t->setPosition(position);
    parent->addChild(t);
    return t;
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
    // Clears away a panel still open under this name, so two never lie on top of each other.
    running->removeChildByName(kVideoName);
    Layout* panel = coverPanel(kVideoName, 235);
    eng::Size win = panel->getContentSize();
    line(panel, "Rewarded video", 40, {win.width / 2, win.height * 0.68f});
    Text* countdown = line(panel, std::to_string(host.videoSecondsLeft()), 96, {win.width / 2, win.height / 2});
    countdown->setName("countdown");
    // The countdown shows the host's own clock; it only reads it.
    panel->schedule([countdown, &host](float) { countdown->setString(std::to_string(host.videoSecondsLeft())); },
                    "countdown");

    Layout* close = Layout::create();
    close->setName("close");
    close->setContentSize({200, 64});
    // Placed by its centre, while the caption inside counts from the corner: (100, 32) is the
    // middle of 200 x 64.
    close->setAnchorPoint({0.5f, 0.5f});
    close->setPosition({win.width / 2, win.height * 0.22f});
    close->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    close->setBackGroundColor(eng::Color3B(214, 120, 52));
    close->setTouchEnabled(true);
    line(close, "Close", 30, {100, 32});
    // The tap goes to the host, which ends the video and then calls closeVideo() below. Removing
    // the panel here directly would leave the host still playing.
    close->addClickEventListener([&host](eng::Ref*) { host.closeVideo(); });
    panel->addChild(close);
    running->addChild(panel, kOverlayZOrder);
}

// Reached both from the close button and when the countdown runs out.
void HostOverlays::closeVideo() { removeFromRunning(kVideoName); }

void HostOverlays::openRanks(DesktopHost& host) {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running) return;
    running->removeChildByName(kRanksName);
    Layout* panel = coverPanel(kRanksName, 220);
    eng::Size win = panel->getContentSize();
    line(panel, "Leaderboards", 44, {win.width / 2, win.height * 0.75f});
    // The three values are read once on opening; scores sent later don't appear until the panel is
    // opened again.
    line(panel, "Total score  " + std::to_string(host.best("score")), 32, {win.width / 2, win.height * 0.58f});
    line(panel, "Levels passed  " + std::to_string(host.best("level")), 32, {win.width / 2, win.height * 0.5f});
    line(panel, "Experience  " + std::to_string(host.best("exp")), 32, {win.width / 2, win.height * 0.42f});
    line(panel, "Tap to close", 24, {win.width / 2, win.height * 0.24f});
    // The whole panel is the button. The host's flag is cleared as well, since the host isn't told
    // of the removal in any other way.
    panel->addClickEventListener([&host](eng::Ref*) {
        host.hideRanks();
        removeFromRunning(kRanksName);
    });
    // The very high z-order keeps the panel above the scene's own children.
    running->addChild(panel, kOverlayZOrder);
}

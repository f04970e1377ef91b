/*
 * Builds the pause panel over a held level and turns its three buttons into ways out. Restart and
 * home hide the parent level's chains and shooters, then hand over to LoginScene; restart must
 * first get a ticket for the level. Continue instead resumes the parent level and takes this
 * overlay off it. The level is looked up afresh on each use, so no pointer to it is kept here.
 */
#include "game/play/GamePauseLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/popup/PopupButtons.h"
#include "game/profile/PlayerInfo.h"
#include "game/popup/PopupTexts.h"
#include "game/host/LoginScene.h"
#include "game/play/GameScene.h"
#include "game/play/LevelTicket.h"

namespace {
using Touch = eng::ui::Widget::TouchEventType;
}

GamePauseLayer* GamePauseLayer::create() { return eng::createAutoreleased<GamePauseLayer>(); }

bool GamePauseLayer::init() {
    if (!Layer::init()) return false;
    if (!frame_.open(this, popups::kGamePauseLayer)) return false;
    if (eng::ui::Widget* panel = frame_.panel) {
        // The panel's own centre on the window centre, whatever its anchor.
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        const eng::Size size = panel->getContentSize();
        const eng::Vec2 anchor = panel->getAnchorPoint();
        // For a 600 wide panel in a 1280 wide window, anchor x 0 gives 640 - 300 = 340, so the
        // panel spans 340 to 940; anchor 0.5 gives 640.
        const eng::Vec2 world(win.width / 2 + (anchor.x - 0.5f) * size.width, win.height / 2 + (anchor.y - 0.5f) * size.height);
        panel->setPosition(panel->getParent()->convertToNodeSpace(world));
        popuptexts::addTitle(panel, popuptexts::kPauseTitle, size.width / 2, size.height - 38);
        // A level that is not free says so before Restart takes its life.
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        auto* level = running ? dynamic_cast<GameScene*>(running->getChildByName("GameScene")) : nullptr;
        // With no level running under that name the cost line is left out and the panel still
        // opens.
        if (level && !PlayerInfo::getInstance()->isMapFree(level->levelId)) {
            if (auto* cost = eng::ui::Text::create(popuptexts::text(kRestartCostText), "", 24)) {
                cost->setName("restartcost");
                cost->setTextColor(eng::Color4B(255, 248, 224, 255));
                cost->enableOutline(eng::Color4B(28, 74, 122, 255), popuptexts::outlineFor(24));
                popuptexts::fitWidth(cost, size.width - 60);
                cost->setPosition(eng::Vec2(size.width / 2, 146));
                panel->addChild(cost, 50);
            }
        }
    }
    // The handlers ignore every touch type but ENDED, so the button callbacks pass it themselves.
    wireButton(seek(frame_.root, "restart"), [this] { restartTouchDowm(this, Touch::ENDED); });
    wireButton(seek(frame_.root, "appwall"), [this] { homelTouchDowm(this, Touch::ENDED); });
    wireButton(seek(frame_.root, "continue"), [this] { continueTouchDowm(this, Touch::ENDED); });
    return true;
}

void GamePauseLayer::restartTouchDowm(eng::Ref*, Touch type) {
    if (type != Touch::ENDED) return;
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    auto* level = running ? dynamic_cast<GameScene*>(running->getChildByName("GameScene")) : nullptr;
    if (!level) return;
    const int id = level->levelId;
    // The ticket comes before anything is hidden: when it is refused, the overlay and the level
    // stay as they were.
    if (!takeLevelTicket(id, 1)) return;
    if (auto* owner = dynamic_cast<GameScene*>(getParent())) owner->HideGameLine();
    LoginScene::showCountfullAdv(3, id);
}

void GamePauseLayer::homelTouchDowm(eng::Ref*, Touch type) {
    if (type != Touch::ENDED) return;
    if (auto* owner = dynamic_cast<GameScene*>(getParent())) owner->HideGameLine();
    LoginScene::showCountfullAdv(2, 1);
}

void GamePauseLayer::continueTouchDowm(eng::Ref*, Touch type) {
    if (type != Touch::ENDED) return;
    // Removal may drop the parent's last reference to this layer, so one is held until the method
    // returns.
    eng::RefPtr<eng::Node> keep(this);
    // Resume comes before removal, because a removed layer has no parent left to find the level
    // through.
    if (auto* owner = dynamic_cast<GameScene*>(getParent())) owner->_resume();
    removeFromParent();
}

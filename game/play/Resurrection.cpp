/*
 * Runs the dialog that offers to continue a level for gold or a video. Opening it fills in the
 * texts, wires the buttons and disables an offer that cannot be used at that moment. Paying with
 * gold leads straight to resurrection(), which closes the dialog and revives the level, while the
 * video button only requests the video. Closing without paying resumes the level with its continue
 * switched off. The level is looked up by name in the running scene each time, not stored.
 */
#include "game/play/Resurrection.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/data/swCsvMgr.h"
#include "game/popup/PopupButtons.h"
#include "game/host/LoginScene.h"
#include "game/play/GameScene.h"
#include "game/popup/PopupTexts.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"

namespace {
GameScene* levelLayer() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    // Null when no scene runs, or when the child is absent or of another type; callers then skip
    // the level's part and still close the dialog.
    return running ? dynamic_cast<GameScene*>(running->getChildByName("GameScene")) : nullptr;
}

using Touch = eng::ui::Widget::TouchEventType;

void wireReleased(eng::ui::Widget* button, std::function<void(eng::Ref*, Touch)> handler) {
    if (!button) return;
    // The handler is copied into the listener because it must outlive this call. It receives every
    // touch phase, so each handler itself filters for ENDED.
    button->addTouchEventListener([handler](eng::Ref* sender, Touch type) {
        if (type == Touch::BEGAN) SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
        handler(sender, type);
    });
}
}  // namespace

Resurrection* Resurrection::create() { return eng::createAutoreleased<Resurrection>(); }

bool Resurrection::init() {
    if (!Node::init()) return false;
    if (!frame_.open(this, popups::kResurrection)) return false;
    eng::Node* root = frame_.root;
    if (auto* title = dynamic_cast<eng::ui::Text*>(seek(root, "title"))) {
        title->setString(swCsvMgr::getInstance()->GetCsvLanguage()->getByID(7));
        // On the panel's ribbon, where every result screen has its title.
        if (frame_.panel) title->setPosition(eng::Vec2(frame_.panel->getContentSize().width * 0.5f,
                                                       frame_.panel->getContentSize().height - 40));
        title->setLocalZOrder(50);
    }
    // What the continue gives, under the heart: the chains roll far back and the level goes on.
    if (auto* gives = dynamic_cast<eng::ui::Text*>(seek(root, "gives"))) {
        gives->setString(swCsvMgr::getInstance()->GetCsvLanguage()->getByID(kGivesText));
        // A panel 600 wide leaves the text 500 to fit in.
        if (frame_.panel) popuptexts::fitWidth(gives, frame_.panel->getContentSize().width - 100);
    }
    wireReleased(seek(root, "close"), [this](eng::Ref* s, Touch t) { back(s, t); });
    eng::ui::Widget* coin = seek(root, "coinbtn");
    wireReleased(coin, [this](eng::Ref* s, Touch t) { coinbtnListener(s, t); });
    videoButton_ = seek(root, "videobtn");
    wireReleased(videoButton_, [this](eng::Ref* s, Touch t) { videobtnListener(s, t); });
    if (!LoginScene::isVideoLoaded()) setButtonLive(videoButton_, false);
    if (!PlayerInfo::getInstance()->hasMoney(kPrice)) setButtonLive(coin, false);
    return true;
}

void Resurrection::coinbtnListener(eng::Ref*, Touch type) {
    if (type != Touch::ENDED || paid_) return;
    PlayerInfo* player = PlayerInfo::getInstance();
    // Checked again at the tap, because the button's state reflects only the gold held when the
    // dialog opened.
    if (!player->hasMoney(kPrice)) return;
    SoundManager::getInstance()->playEffectSound("Sound/buylove.mp3");
    player->useMoney(kPrice);
    resurrection();
}

void Resurrection::videobtnListener(eng::Ref*, Touch type) {
    if (type != Touch::ENDED) return;
    setButtonLive(videoButton_, false);
    LoginScene::showVideoAdv();
}

void Resurrection::back(eng::Ref*, Touch type) {
    if (type != Touch::ENDED || paid_ || frame_.isClosing()) return;
    animationClose();
    // The level returns to Rolling, the state in which touches aim and shoot again.
    if (GameScene* level = levelLayer()) {
        level->_resume();
        level->setCanResurrect(false);
        level->playState = PlayState::Rolling;
    }
}

void Resurrection::resurrection() {
    // A video answer arriving after the gold was paid, or during the close, buys nothing more.
    if (paid_ || frame_.isClosing()) return;
    // Set before the close and the revival, so a second call made during either one stops at the
    // check above.
    paid_ = true;
    animationClose();
    if (GameScene* level = levelLayer()) level->resurrectGame();
}

void Resurrection::animationClose() { frame_.close(); }

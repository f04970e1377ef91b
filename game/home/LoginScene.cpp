// The home screen: its layout, background, menu, header, refreshers, buttons and back key.
#include "game/host/LoginScene.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/data/swCsvAchievement.h"
#include "game/data/swCsvLanguage.h"
#include "game/data/swCsvLevel.h"
#include "game/data/swCsvMgr.h"
#include "game/home/HomeDialogs.h"
#include "game/home/QuitDialog.h"
#include "game/host/HostBridge.h"
#include "game/popup/BackKey.h"
#include "game/popup/PopupButtons.h"
#include "game/popup/PopupTexts.h"
#include "game/profile/PlayerInfo.h"
#include "game/screens/BuyDialog.h"
#include "game/sound/SoundManager.h"

namespace {

std::string number(int n) {
    // The longest int, -2147483648, takes 11 characters and a terminator, so 16 bytes hold every
    // value.
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

// A null parent, a missing child and a child that is no widget all give null. Lookups can
// therefore be nested, as in childWidget(childWidget(gold, "num_back"), "money"), and only the
// last result needs a test.
eng::ui::Widget* childWidget(eng::Node* parent, const char* name) {
    return parent ? dynamic_cast<eng::ui::Widget*>(parent->getChildByName(name)) : nullptr;
}

eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }

// Popups become children of the running scene, beside this layer and not under it. A null popup,
// as from a factory that opens nothing, or a missing scene is skipped.
void addToRunningScene(eng::Node* popup) {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (popup && running) running->addChild(popup);
}

}  // namespace

eng::Scene* LoginScene::createScene() {
    LoginScene* home = LoginScene::create();
    // The scene is made only once the layer exists, so a failed layer leaves no empty scene behind
    // and the caller gets null.
    if (!home) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(home);
    return scene;
}

LoginScene* LoginScene::create() { return eng::createAutoreleased<LoginScene>(); }

bool LoginScene::init() {
    if (!Layer::init()) return false;
    // HomeLink.cpp and SignDialog.cpp find this layer by this name among the running scene's
    // children. Under another name their gold, achievement and video updates would silently stop
    // reaching it.
    setName("LoginScene");
    PlayerInfo::getInstance()->init();

    eng::Node* root = eng::ui::LayoutReader::createNode("Ui/LoginScene_1.csb");
    if (!root) {
        eng::log("LoginScene: Ui/LoginScene_1.csb did not load; the home screen is empty");
        // Returning true keeps the scene usable without its layout, but everything below is
        // skipped: no button is wired, no lives tick is scheduled and no key listener is added.
        return true;
    }
    addChild(root);
    const eng::Size win = winSize();
    back_ = childWidget(root, "back");
    if (!back_) {
        eng::log("LoginScene: the layout has no \"back\"");
        return true;
    }
    if (auto* picture = dynamic_cast<eng::ui::ImageView*>(back_)) picture->loadTexture("temp/loginback.jpg");
    const eng::Size size = back_->getContentSize();
    back_->setAnchorPoint(eng::Vec2(0, 0));
    // With the anchor at the lower left corner, this offset centres the picture. A 1600 x 720
    // window and a 1280 x 720 picture give (160, 0); a window narrower than the picture gives a
    // negative x and crops both sides equally.
    back_->setPosition(eng::Vec2((win.width - size.width) / 2, (win.height - size.height) / 2));
    bar_ = childWidget(back_, "buttom");
    if (auto* picture = dynamic_cast<eng::ui::ImageView*>(bar_)) picture->loadTexture("temp/kuang2.png");

    // 1600 x 720 is 2.22 and counts as wide, 1280 x 720 is 1.78 and does not. onViewResized()
    // tests the same limit as kWideAspect, so the two must change together or a resize would undo
    // the choice made here.
    if (double(win.width) / win.height > 1.8) {
        // A wide window: a copy stretched to its width stands in for the picture of "back".
        auto* wide = eng::ui::ImageView::create("temp/loginback.jpg");
        // onViewResized() looks the copy up by this name to stretch it again or remove it;
        // unnamed, a second copy would be added on a resize.
        wide->setName("wideback");
        // A window 1600 wide gives 1600 / 1280 = 1.25. The copy sits at the middle of "back",
        // which is itself centred in the window, so it reaches both edges evenly.
        wide->setScale(win.width / 1280.0f, 1.0f);
        wide->setPosition(eng::Vec2(size.width / 2, size.height / 2));
        back_->addChild(wide, -1);
        // Cascading goes off so that opacity 0 hides only the picture of "back" itself. With it
        // on, the copy, the menu and the header, all children of "back", would vanish too.
        back_->setCascadeOpacityEnabled(false);
        back_->setOpacity(0);
    }

    if (auto* menu = childWidget(back_, "Image_7")) {
        if (auto* picture = dynamic_cast<eng::ui::ImageView*>(menu)) picture->loadTexture("temp/kuang.png");
        // Only the height changes: the menu's world position keeps its x, takes half the window
        // height as y, and is turned back into the space of "back", in which its position is
        // stored.
        const eng::Vec2 at = menu->convertToWorldSpaceAR(eng::Vec2());
        menu->setPosition(back_->convertToNodeSpace(eng::Vec2(at.x, win.height / 2)));
    }
    wireButtons();
    initAppWall();
    updataVideoStatu();
    // The header comes before initLove(), which writes the lives and the countdown through
    // loveText_ and timeText_. Both are found here, and a text not yet found is skipped without a
    // word.
    placeHeader();
    initLove();
    // The tick starts after initLove() has restored refreshTime_ from the store, because each tick
    // adds to that value and may write it back.
    schedule([this](float dt) { scheduleUpdataTime(dt); }, kTickInterval, "love");

    keyListener_ = eng::EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](int code) { onKeyReleased(code); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_, this);
    return true;
}

// Connects each button of the menu and the bottom bar to its handler. The click sounds on the
// first touch, while the handlers get every touch event and pick out the release themselves.
void LoginScene::wireButtons() {
    using Handler = void (LoginScene::*)(eng::Ref*, eng::ui::Widget::TouchEventType);
    auto wire = [this](eng::ui::Widget* button, Handler handler) {
        // A layout without one of the buttons loses only that button; the rest are still wired.
        if (!button) return;
        button->addTouchEventListener([this, handler](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::BEGAN)
                SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
            (this->*handler)(sender, type);
        });
    };
    eng::ui::Widget* menu = childWidget(back_, "Image_7");
    swCsvLanguage* texts = swCsvMgr::getInstance()->GetCsvLanguage();
    // White words in a ring of their button's own dark shade: white alone is too pale on the green.
    const struct {
        const char* name;
        int textId;
        eng::Color4B ring;
    } menuButtons[] = {{"start", kStartText, {30, 90, 26, 255}},
                       {"help", kHelpText, {28, 74, 122, 255}},
                       {"music", kSettingsText, {62, 32, 102, 255}}};
    for (const auto& m : menuButtons)
        if (auto* button = dynamic_cast<eng::ui::Button*>(childWidget(menu, m.name))) {
            button->setTitleText(texts->getByID(m.textId));
            // The outline's thickness follows the font size the layout gave the button, so a
            // changed layout needs no new number here.
            if (eng::ui::Text* words = button->getTitleRenderer())
                words->enableOutline(m.ring, popuptexts::buttonOutlineFor(words->getFontSize()));
        }
    wire(childWidget(menu, "start"), &LoginScene::startButtonDown);
    wire(childWidget(menu, "help"), &LoginScene::helpButtonDown);
    wire(childWidget(menu, "music"), &LoginScene::settingButtonDown);
    eng::ui::Widget* achieve = childWidget(bar_, "btn_achieve");
    wire(achieve, &LoginScene::achButtonDown);
    // The dot is a child of the achievement button, so without the button it is null as well and
    // updataAchTip() returns at once.
    achDot_ = childWidget(achieve, "red");
    wire(childWidget(bar_, "btn_rank"), &LoginScene::rankButtonDown);
    wire(childWidget(bar_, "btn_video"), &LoginScene::videoButtonDown);
}

// Finds the header's texts and icons once and keeps them in members for the refreshers, then fills
// them. Without "head" those lookups are skipped, and the refreshers pass over texts they do not
// have.
void LoginScene::placeHeader() {
    head_ = childWidget(back_, "head");
    if (!head_) {
        eng::log("LoginScene: the layout has no header \"head\"");
        return;
    }
    const eng::Size win = winSize();
    const eng::Size size = head_->getContentSize();
    head_->setAnchorPoint(eng::Vec2(0, 0));
    // The header ends 100 short of the right edge and touches the top: 600 x 80 in a 1280 x 720
    // window lands at (580, 640). That is a window position, so it is converted, as "back" may
    // itself be shifted. onViewResized() repeats the sum.
    head_->setPosition(back_->convertToNodeSpace(eng::Vec2(win.width - size.width - 100, win.height - size.height)));

    eng::ui::Widget* gold = childWidget(head_, "gold");
    goldIcon_ = childWidget(gold, "icon");
    moneyText_ = dynamic_cast<eng::ui::Text*>(childWidget(childWidget(gold, "num_back"), "money"));
    eng::ui::Widget* love = childWidget(head_, "love");
    loveIcon_ = childWidget(love, "icon");
    loveText_ = dynamic_cast<eng::ui::Text*>(childWidget(loveIcon_, "love"));
    timeText_ = dynamic_cast<eng::ui::Text*>(childWidget(childWidget(love, "num_back"), "time"));
    if (loveText_) loveText_->enableOutline(eng::Color4B(182, 49, 62, 255), 3);

    updataExpLevel();
    updataGold();
    // With lives still to refill, the countdown is left alone here and the first tick of
    // scheduleUpdataTime() writes it.
    updataLove();
    if (!PlayerInfo::getInstance()->needAutoCollectLove())
        showLoveTime(swCsvMgr::getInstance()->GetCsvLanguage()->getByID(kFullLivesText));
    // The heart, the countdown ("Full") and the green "+" all open the shop.
    eng::ui::Widget* countdown = childWidget(love, "num_back");
    for (eng::ui::Widget* opener : {loveIcon_, countdown, childWidget(countdown, "plus")}) {
        if (!opener) continue;
        opener->setTouchEnabled(true);
        opener->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::BEGAN)
                SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
            addloveButtonDown(sender, type);
        });
    }
    updataAchTip();
}

// init() has already filled the screen for the first entry, so the refreshers run only on an entry
// that follows an onExit().
void LoginScene::onEnter() {
    Layer::onEnter();
    if (!covered_) return;
    // Back from a scene that covered this one: everything it may have changed.
    covered_ = false;
    updataLove();
    updataGold();
    updataExpLevel();
    updataAchTip();
    updataVideoStatu();
}

void LoginScene::onExit() {
    covered_ = true;
    Layer::onExit();
}

// Runs the entry steps once in the layer's life, so coming back from another scene does not bring
// the sign-in popup up again. They cannot run in init(): popups go to the running scene, and
// createScene() has not even made this layer's scene by then.
void LoginScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (entered_) return;
    entered_ = true;
    advShowCallFun();
}

// --- refreshers -----------------------------------------------------------------------------

void LoginScene::updataGold() {
    if (moneyText_) moneyText_->setString(number(PlayerInfo::getInstance()->getMoney()));
}

void LoginScene::updataLove() {
    if (loveText_) loveText_->setString(number(PlayerInfo::getInstance()->getLove()));
}

// Shows the level and how far the player is towards the next one. With no header both lookups end
// in null and nothing is drawn.
void LoginScene::updataExpLevel() {
    eng::ui::Widget* level = childWidget(head_, "level");
    PlayerInfo* player = PlayerInfo::getInstance();
    const int lv = player->getLevel();
    if (auto* digits = dynamic_cast<eng::ui::TextAtlas*>(childWidget(childWidget(level, "icon"), "level")))
        digits->setString(number(lv));
    if (auto* bar = dynamic_cast<eng::ui::LoadingBar*>(childWidget(childWidget(level, "num_back"), "pro"))) {
        const int need = swCsvMgr::getInstance()->GetCsvLevel()->GetNeedExp(lv);
        // 30 points of 120 needed give 25 percent. A level whose need is 0 or less shows a full
        // bar, which also avoids dividing by zero.
        bar->setPercent(need > 0 ? float(player->getExp()) / float(need) * 100.0f : 100.0f);
    }
}

// Shows the red dot when at least one achievement is reached but its reward not yet collected. It
// is hidden first, so finding none leaves it off, and the first match ends the search.
void LoginScene::updataAchTip() {
    if (!achDot_) return;
    achDot_->setVisible(false);
    PlayerInfo* player = PlayerInfo::getInstance();
    swCsvAchievement* table = swCsvMgr::getInstance()->GetCsvAchievement();
    for (const auto& [id, record] : table->GetAll()) {
        if (player->getAchCompelete(table->GetTargetType(id), table->GetTargetNum(id)) &&
            !player->getRewardReceive(id)) {
            achDot_->setVisible(true);
            return;
        }
    }
}

void LoginScene::showLoveTime(const std::string& text) {
    if (timeText_) timeText_->setString(text);
}

// --- buttons ------------------------------------------------------------------------------------

namespace {
// Handlers are called for every stage of a touch. Acting on ENDED alone makes one tap count once
// and lets a cancelled touch do nothing.
bool released(eng::ui::Widget::TouchEventType type) { return type == eng::ui::Widget::TouchEventType::ENDED; }
}  // namespace

void LoginScene::startButtonDown(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (!released(type)) return;
    AdvShowCompelete(2, 0, false);
}

void LoginScene::helpButtonDown(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (!released(type)) return;
    addToRunningScene(homedialogs::createHelp());
}

void LoginScene::settingButtonDown(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (!released(type)) return;
    addToRunningScene(homedialogs::createSettings());
}

void LoginScene::achButtonDown(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (!released(type)) return;
    addToRunningScene(homedialogs::createAchievements());
}

void LoginScene::rankButtonDown(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (!released(type)) return;
    submitRanks();
}

// Hands over the player's figures before the rankings are opened, so the request to show them
// comes after the current values were sent.
void LoginScene::submitRanks() {
    PlayerInfo* player = PlayerInfo::getInstance();
    commitScore(player->getTotalScore());
    swCsvLevel* levels = swCsvMgr::getInstance()->GetCsvLevel();
    int exp = player->getExp();
    // The player's exp counts within the current level, so the needs of all finished levels are
    // added. At level 3 with 40 points, and needs of 100 and 150 for levels 1 and 2, the total is
    // 290. At level 1 nothing is added.
    for (int i = 1; i < player->getLevel(); ++i) exp += levels->GetNeedExp(i);
    commitExp(exp);
    commitSectionLevel(player->getPassNum());
    showAllRank();
}

void LoginScene::videoButtonDown(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (!released(type)) return;
    // A view to the end comes back as RewardedVideoComplete, which opens the gift boxes.
    showVideoAdv();
}

void LoginScene::appwallButtonDown(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (!released(type)) return;
    showAppWall();
}

void LoginScene::addloveButtonDown(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (!released(type)) return;
    addToRunningScene(BuyDialog::create(0));
}

void LoginScene::onKeyReleased(int keyCode) {
    if (keyCode != static_cast<int>(eng::KeyCode::Back)) return;
    // handleBackKey() has the first say: when it takes the key, the quit question is not asked.
    if (handleBackKey(backkey::homeScreen())) return;
    // The bare home screen asks before the game ends; where nothing can end it, nothing is asked.
    if (!host_ || !host_->canQuit()) return;
    addToRunningScene(QuitDialog::create());
}

// --- entry ----------------------------------------------------------------------------------------

void LoginScene::advShowCallFun() {
    addAppWallAniamtion();
    initSign();
}

// Opens the sign-in popup unless today's reward has been taken.
void LoginScene::initSign() {
    PlayerInfo* player = PlayerInfo::getInstance();
    if (player->getSignReward()) return;
    // Turns the count of login days into a day from 1 to 7: 3 stays 3, 8 becomes 1, and 7 or 14
    // leave no remainder and become 7. A count of 0 also gives 7.
    int day = player->getConnectedLoginDay() % 7;
    if (day == 0) day = 7;
    addToRunningScene(homedialogs::createSign(day));
}

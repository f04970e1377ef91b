/*
 * Shows the sign-in rewards as one tile per day and pays today's when it is tapped. init() clones
 * the layout's sample tile for each day and fillTile() dresses it as past, taken today, open today
 * or still to come. Only the open tile listens for touches. Its tap goes to getTouch(), which
 * pays, marks the day as taken in PlayerInfo, redraws the tile and lets the end of the mark's
 * animation close the popup through getCallFun(). The tag on a tile and on its button carries the
 * day number, and the whole path relies on it.
 */
#include "game/home/SignDialog.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/data/swCsvLanguage.h"
#include "game/data/swCsvMgr.h"
#include "game/host/LoginScene.h"
#include "game/popup/PopupTexts.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"

namespace {
constexpr float kCollectBeat = 0.75f;  // seconds of the Collect button's swell, and of its fall

const eng::Color4B kDoneColour(58, 36, 16, 255);  // dark enough to read on the card button
constexpr float kCollectScale = 0.78f;  // the green button within the card

eng::ui::Widget* childWidget(eng::Node* parent, const char* name) {
    return parent ? dynamic_cast<eng::ui::Widget*>(parent->getChildByName(name)) : nullptr;
}

// Buttons and pictures load a frame through different calls. Null or any other widget falls
// through both casts and is left as it is.
void showFrame(eng::ui::Widget* w, const char* frame) {
    if (auto* button = dynamic_cast<eng::ui::Button*>(w))
        button->loadTextureNormal(frame, eng::ui::Widget::TextureResType::PLIST);
    else if (auto* picture = dynamic_cast<eng::ui::ImageView*>(w))
        picture->loadTexture(frame, eng::ui::Widget::TextureResType::PLIST);
}

void setShown(eng::ui::Widget* w, bool shown) {
    if (w) w->setVisible(shown);
}

}  // namespace

SignDialog* SignDialog::create(int day) { return eng::createAutoreleased<SignDialog>(day); }

bool SignDialog::init(int day) {
    if (!Widget::init()) return false;
    day_ = day;
    if (!frame_.open(this, popups::kSignDialog)) return false;
    eng::Node* root = frame_.root;
    if (auto* title = dynamic_cast<eng::ui::Text*>(seek(root, "title")))
        title->setString(swCsvMgr::getInstance()->GetCsvLanguage()->getByID(kTitleText));
    eng::ui::Widget* item = childWidget(root, "item");
    panel_ = childWidget(frame_.panel, "panel");
    // The layout's tile is only a pattern to clone. It is hidden before the check below so that it
    // does not show even when the panel is missing, and each clone is made visible again.
    if (item) item->setVisible(false);
    if (!item || !panel_) {
        eng::log("SignDialog: the layout has no tile \"item\" or no \"panel\"; no tiles shown");
        return true;
    }
    const eng::Size size = panel_->getContentSize();
    const float W = size.width, H = size.height;
    for (int i = 1; i <= kDays; ++i) {
        eng::ui::Widget* t = item->clone();
        panel_->addChild(t);
        // tile() finds the clone by this tag when the reward is taken.
        t->setTag(i);
        t->setVisible(true);
        // Four tiles in the upper row, the rest centred below. In a panel of 800 x 400, days 1 to
        // 4 stand at x 100, 300, 500 and 700 with y 300, and days 5 to 7 at 200, 400 and 600 with
        // y 100.
        if (i <= 4)
            t->setPosition(eng::Vec2((2 * i - 1) * W / 8, 3 * H / 4));
        else
            t->setPosition(eng::Vec2((i - 4) * W / 4, H / 4));
        fillTile(t, i);
    }
    return true;
}

// Dresses one tile by comparing its day with day_. Past days get the "gou" mark, later ones the
// mask, and today has both once taken or neither while it can be claimed. No record of single days
// is read: every day before day_ counts as taken.
void SignDialog::fillTile(eng::ui::Widget* t, int i) {
    eng::ui::Widget* get = childWidget(t, "btn_get");
    auto* des = dynamic_cast<eng::ui::Text*>(childWidget(get, "des"));
    // The button can be the sender of the touch as well as the tile, and getTouch() reads the day
    // from whichever one sent it.
    if (get) get->setTag(i);
    if (des) {
        des->setString(swCsvMgr::getInstance()->GetCsvLanguage()->getByID(kDayTextBase + i));
        // How the layout names a day, for today's card once it is taken.
        dayFontSize_ = des->getFontSize();
        dayPosition_ = des->getPosition();
    }
    if (auto* money = dynamic_cast<eng::ui::Text*>(childWidget(childWidget(t, "Image_5"), "money"))) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", rewardOf(i));
        money->setString(text);
    }
    // Every other day's name dark on its pale button; today's is set white below.
    if (des) des->setTextColor(kDoneColour);
    eng::ui::Widget* gou = childWidget(t, "gou");
    eng::ui::Widget* mask = childWidget(t, "mask");
    setShown(gou, false);
    setShown(mask, false);
    const bool takenToday = PlayerInfo::getInstance()->getSignReward();
    auto idle = [&] {
        if (get) {
            get->setTouchEnabled(false);
            showFrame(get, "signbutton2.png");
        }
        if (des) des->setTextColor(kDoneColour);
    };
    if (i < day_) {
        idle();
        setShown(gou, true);
    } else if (i == day_ && takenToday) {
        idle();
        setShown(gou, true);
        setShown(mask, true);
    } else if (i == day_) {
        // The tile and its button share one handler, so a tap on either one claims; getTouch()
        // makes sure that only the first pays.
        auto claim = [this](eng::Ref* sender, TouchEventType type) { getTouch(sender, type); };
        if (get) {
            get->setTouchEnabled(true);
            get->addTouchEventListener(claim);
        }
        t->setTouchEnabled(true);
        t->addTouchEventListener(claim);
        showFrame(t, "signiconbox1.png");
        // Today's card carries a clear Collect button, green like every button that pays.
        if (get) {
            showFrame(get, "btn_buy.png");
            get->setScale(kCollectScale);
            // It throbs in steps of its swell (kCollectBeat): each step redraws the whole home screen.
            get->runAction(eng::Stepped::create(
                eng::RepeatForever::create(eng::Sequence::create(
                    eng::ScaleTo::create(kCollectBeat, kCollectScale * 1.08f), eng::ScaleTo::create(kCollectBeat, kCollectScale))),
                kCollectBeat));
        }
        if (des) {
            des->setString(popuptexts::text(kCollectText));
            des->setTextColor(eng::Color4B(255, 255, 255, 255));
            des->enableOutline(eng::Color4B(30, 90, 26, 255), popuptexts::buttonOutlineFor(28));
            // Text and size are set before fitWidth() measures them; the other way round the words
            // could outgrow the button.
            des->setFontSize(28);
            if (get) des->setPosition(eng::Vec2(get->getContentSize().width / 2, get->getContentSize().height / 2));
            if (get) popuptexts::fitWidth(des, get->getContentSize().width - 20);
        }
    } else {
        idle();
        setShown(mask, true);
    }
}

// Null when init() stopped early for want of a panel, or when no tile carries that day.
eng::ui::Widget* SignDialog::tile(int i) const {
    return panel_ ? dynamic_cast<eng::ui::Widget*>(panel_->getChildByTag(i)) : nullptr;
}

// Pays the reward on release. Every check comes before taken_ is set, so a touch that finds no
// tile uses nothing up.
void SignDialog::getTouch(eng::Ref* sender, TouchEventType type) {
    if (type == TouchEventType::BEGAN) SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
    if (type != TouchEventType::ENDED) return;
    auto* touched = dynamic_cast<eng::ui::Widget*>(sender);
    PlayerInfo* player = PlayerInfo::getInstance();
    // One payment a day, however fast the taps come while the popup closes.
    if (!touched || taken_ || player->getSignReward()) return;
    const int i = touched->getTag();
    eng::ui::Widget* t = tile(i);
    if (!t) return;
    taken_ = true;
    const int gold = rewardOf(i);
    // The money and the day's mark are set before any animation starts, so the reward does not
    // depend on the popup living until its animations end.
    player->addMoney(gold);
    player->setSignReward(true);

    eng::ui::Widget* gou = childWidget(t, "gou");
    eng::ui::Widget* mask = childWidget(t, "mask");
    eng::ui::Widget* get = childWidget(t, "btn_get");
    if (mask) {
        mask->setVisible(true);
        mask->setOpacity(0);
        mask->runAction(eng::FadeIn::create(0.1f));
    }
    if (get) {
        // The throb repeats forever and would keep changing the scale, so it is stopped before the
        // size is put back to 1.
        get->stopAllActions();
        get->setScale(1.0f);
        showFrame(get, "signbutton2.png");
        get->setTouchEnabled(false);
        // Taken: the card names its day again, as the days before it do.
        if (auto* des = dynamic_cast<eng::ui::Text*>(childWidget(get, "des"))) {
            des->setString(swCsvMgr::getInstance()->GetCsvLanguage()->getByID(kDayTextBase + i));
            des->disableEffect();
            // Undoes any shrinking that fitWidth() did for the Collect text; the day's name goes
            // back to the layout's own size and place.
            des->setScale(1.0f);
            des->setFontSize(dayFontSize_);
            des->setPosition(dayPosition_);
            des->setTextColor(kDoneColour);
        }
    }
    showFrame(t, "signiconbox2.png");
    t->setTouchEnabled(false);
    if (gou) {
        gou->setVisible(true);
        gou->setScale(3.0f);
        gou->setOpacity(0);
        // The mark drops from three times its size to normal in 0.3 s while turning opaque within
        // 0.03 s. Only after that does the callback close the popup, so the player sees the mark
        // land. Without a mark the popup closes at once.
        gou->runAction(eng::Sequence::create(eng::Spawn::create(eng::ScaleTo::create(0.3f, 1.0f), eng::FadeIn::create(0.03f)),
                                             eng::CallFuncN::create([this](eng::Node* n) { getCallFun(n); })));
    } else {
        getCallFun(nullptr);
    }
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    // The coins fly from the tile's anchor point in window coordinates. When the home screen is
    // not in the running scene the effect is left out; the money is already paid.
    if (auto* home = running ? dynamic_cast<LoginScene*>(running->getChildByName("LoginScene")) : nullptr)
        home->showGoldEffect(t->convertToWorldSpaceAR(eng::Vec2()), gold);
}

// The node is not used, which is why getTouch() can pass null when there is no mark to animate.
void SignDialog::getCallFun(eng::Node*) { animationClose(); }

void SignDialog::animationClose() { frame_.close(); }

void SignDialog::animationCloseFun(eng::Node*) { removeFromParent(); }

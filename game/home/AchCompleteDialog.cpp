#include "game/home/AchCompleteDialog.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "game/data/swCsvMgr.h"
#include "game/home/RewardEffects.h"
#include "game/popup/PopupButtons.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"

namespace {
using Touch = eng::ui::Widget::TouchEventType;
}  // namespace

bool AchCompleteDialog::rewardUp() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    return running && (running->getChildByName("SlotDialog") || running->getChildByName("GiftDialog"));
}

AchCompleteDialog* AchCompleteDialog::create(int id) { return eng::createAutoreleased<AchCompleteDialog>(id); }

bool AchCompleteDialog::init(int id) {
    if (!Widget::init()) return false;
    setName("AchCompleteDialog");
    id_ = id;
    PlayerInfo::getInstance()->setRewardTip(id);  // its notice counts as shown from now on

    root_ = eng::ui::LayoutReader::createNode("Ui/achcomplete.csb");
    if (!root_) {
        eng::log("AchCompleteDialog: the layout Ui/achcomplete.csb did not load");
        return false;
    }
    addChild(root_);
    eng::ui::Widget* back = seek(root_, "back");
    if (auto* picture = dynamic_cast<eng::ui::ImageView*>(back)) picture->loadTexture("temp/achievboxt.png");
    bannerHeight_ = back ? back->getContentSize().height * back->getScaleY() : 0;
    root_->setPosition(abovePlace());
    // A notice waits above the window while the slot machine or the gift boxes are up: it would
    // cover their top, and their prize is the moment.
    auto drop = [this] {
        eng::Action* move = eng::EaseSineOut::create(eng::MoveTo::create(0.6f, restPlace()));
        move->setTag(kDropTag);
        root_->runAction(move);
    };
    if (!rewardUp()) {
        drop();
    } else {
        root_->setVisible(false);
        schedule(
            [this, drop](float) {
                if (rewardUp()) return;
                unschedule("waitForReward");
                root_->setVisible(true);
                drop();
            },
            "waitForReward");
    }

    const csvAchievement_s* record = swCsvMgr::getInstance()->GetCsvAchievement()->GetByID(id);
    if (record)
        if (auto* icon = dynamic_cast<eng::ui::ImageView*>(seek(root_, "icon")))
            icon->loadTexture(record->icon, TextureResType::PLIST);
    eng::ui::Widget* button = seek(root_, "btn_get");
    if (button) wireButton(button, [this, button] { getTouch(button, Touch::ENDED); });
    // The words are laid out one a frame in the two frames after this one, while the banner is still
    // above the window: the notice opens with a level's end, whose frame has enough to do.
    schedule([this](float) { layOutWords(); }, "words");
    return true;
}

void AchCompleteDialog::layOutWords() {
    const csvAchievement_s* record = swCsvMgr::getInstance()->GetCsvAchievement()->GetByID(id_);
    if (wordsLaidOut_ == 0 && record) {
        swCsvLanguage* texts = swCsvMgr::getInstance()->GetCsvLanguage();
        std::string line = texts->getByID(100);
        const std::size_t at = line.find("%s");
        if (at != std::string::npos) line.replace(at, 2, texts->getByID(record->titleTextId));
        rewards::setLabel(seek(root_, "des"), line);
    } else if (wordsLaidOut_ == 1) {
        eng::ui::Widget* button = seek(root_, "btn_get");
        if (auto* money = dynamic_cast<eng::ui::Text*>(button ? button->getChildByName("money") : nullptr)) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", record ? record->rewardMoney : 0);
            // The ring and the shadow first: the figure is drawn once, in its final look.
            money->enableOutline(eng::Color4B(131, 59, 0, 255), 3);
            money->enableShadow(eng::Color4B(131, 59, 0, 255), eng::Size(3, -3), 2);
            money->setString(text);
        }
    }
    if (++wordsLaidOut_ >= kWordSteps) unschedule("words");
}

eng::Vec2 AchCompleteDialog::restPlace() const {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return {win.width / 2, win.height - bannerHeight_ / 2};
}

eng::Vec2 AchCompleteDialog::abovePlace() const {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return {win.width / 2, win.height + bannerHeight_ / 2};
}

// The banner keeps to the top centre of a window of another shape: one waiting stays above it, one
// on its way down or down already comes to rest under its new top edge.
void AchCompleteDialog::onViewResized() {
    if (!root_) return;
    if (isWaiting()) {
        root_->setPosition(abovePlace());
        return;
    }
    root_->stopActionByTag(kDropTag);
    root_->setPosition(restPlace());
}

void AchCompleteDialog::getTouch(eng::Ref*, Touch type) {
    // The button stays on screen while the banner fades, so collected_ keeps further taps from
    // running this again.
    if (type != Touch::ENDED || collected_) return;
    collected_ = true;
    animationClose();
    SoundManager::getInstance()->playEffectSound("Sound/collar_gold.mp3");
    PlayerInfo* player = PlayerInfo::getInstance();
    // The achievements dialog can pay the same reward while this banner is up. The stored mark is
    // what both check, so the money is added once, and the closing and effects run either way.
    if (!player->getRewardReceive(id_)) {
        player->addMoney(swCsvMgr::getInstance()->GetCsvAchievement()->GetRewardMoney(id_));
        player->setRewardReceive(id_);
    }
    rewards::refreshHomeGold();
    rewards::refreshHomeAchTip();
    rewards::playCoinRain(999);
}

void AchCompleteDialog::animationClose() {
    if (!root_) return;
    // Stops a slide that is still running, so the banner does not keep moving while it fades.
    root_->stopAllActions();
    root_->enableCascadeOpacityInTree();
    // The banner waits 0.3 s, fades for 0.2 s and is then removed, about half a second in all.
    root_->runAction(eng::Sequence::create(eng::DelayTime::create(0.3f), eng::FadeOut::create(0.2f),
                                           eng::CallFuncN::create([this](eng::Node* n) { animationCloseFun(n); })));
}

void AchCompleteDialog::animationCloseFun(eng::Node*) {
    // Removal may drop the last reference to this object; keep holds it until the function
    // returns.
    eng::RefPtr<eng::Node> keep(this);
    removeFromParent();
    showNext();
}

bool AchCompleteDialog::showNext() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running) return false;
    const int id = PlayerInfo::getInstance()->getFirstNeedTip();
    if (id <= 0) return false;
    // create runs init, which marks this id as shown, so the chain moves on to another id next
    // time.
    AchCompleteDialog* notice = create(id);
    if (!notice) return false;
    running->addChild(notice, kNoticeZ);
    return true;
}

/*
 * Builds a list with a row for each achievement record and pays the reward when a row's collect
 * button is pressed. init opens the popup frame, has buildRow clone the layout's model row for
 * each record, and adds the clones group by group. The player's profile decides the state of a
 * row, while the row and its button carry the achievement id as their tag, which collecting,
 * rowIds and rowOf depend on. btnReceiveTouch pays, marks the achievement collected and then
 * changes that row in place, so the order stays as built until the dialog is created again.
 */
#include "game/home/AchievementDialog.h"

#include <cstdio>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"
#include "game/popup/PopupTexts.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/data/swCsvMgr.h"
#include "game/home/RewardEffects.h"
#include "game/popup/PopupButtons.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"

namespace {
using Touch = eng::ui::Widget::TouchEventType;

eng::ui::Widget* part(eng::Node* row, const char* name) {
    return row ? dynamic_cast<eng::ui::Widget*>(row->getChildByName(name)) : nullptr;
}

// Replaces just the first "%s", as plain text and not as a printf format, so other percent signs
// pass through. "Reach %s points" with "500" gives "Reach 500 points".
std::string formatText(const std::string& pattern, const std::string& arg) {
    // The description carries one "%s" for the target; a text without one is shown as it is.
    std::string out = pattern;
    const std::size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, arg);
    return out;
}
}  // namespace

AchievementDialog* AchievementDialog::create() { return eng::createAutoreleased<AchievementDialog>(); }

bool AchievementDialog::init() {
    if (!Widget::init()) return false;
    // A release on the mask is handed on as ENDED, so it clicks and closes exactly as the close
    // button does.
    frame_.onMaskReleased = [this] { closeTouch(this, Touch::ENDED); };
    if (!frame_.open(this, popups::kAchievementDialog)) return false;
    eng::Node* root = frame_.root;
    swCsvLanguage* texts = swCsvMgr::getInstance()->GetCsvLanguage();
    rewards::setLabel(seek(root, "title"), texts->getByID(3));
    if (eng::ui::Widget* close = seek(root, "btn_close"))
        close->addTouchEventListener([this](eng::Ref* s, Touch t) { closeTouch(s, t); });
    list_ = dynamic_cast<eng::ui::ListView*>(seek(root, "list"));
    if (list_) list_->setScrollBarEnabled(false);
    auto* model = dynamic_cast<eng::ui::Widget*>(root->getChildByName("item"));
    if (model) model->setVisible(false);
    // Without a list or a model row the dialog still opens, only with no rows in it.
    if (!list_ || !model) return true;

    // Group A complete and waiting, B in progress, C collected; each in id order.
    std::vector<eng::ui::Widget*> groups[3];
    for (const auto& [id, record] : swCsvMgr::getInstance()->GetCsvAchievement()->GetAll()) {
        (void)record;
        int group = 0;
        // buildRow reports the row's state through group, which is the index into groups and so
        // must stay within 0..2. A null row is left out.
        if (eng::ui::Widget* row = buildRow(model, id, group)) groups[group].push_back(row);
    }
    for (auto& group : groups)
        for (eng::ui::Widget* row : group) list_->pushBackCustomItem(row);
    return true;
}

// Fills in what holds for any state, hides the reward box, button and tick, then returns from the
// first state that matches: collected, complete, in progress. Each of these sets group just before
// it returns; a null return leaves group untouched.
eng::ui::Widget* AchievementDialog::buildRow(eng::ui::Widget* model, int id, int& group) {
    const csvAchievement_s* record = swCsvMgr::getInstance()->GetCsvAchievement()->GetByID(id);
    if (!record) return nullptr;
    swCsvLanguage* texts = swCsvMgr::getInstance()->GetCsvLanguage();
    PlayerInfo* player = PlayerInfo::getInstance();

    eng::ui::Widget* row = model->clone();
    if (!row) return nullptr;
    if (auto* picture = dynamic_cast<eng::ui::ImageView*>(row)) picture->loadTexture("temp/achievarticle.png");
    row->setVisible(true);
    row->setTag(id);
    if (auto* icon = dynamic_cast<eng::ui::ImageView*>(part(row, "icon")))
        icon->loadTexture(record->icon, eng::ui::Widget::TextureResType::PLIST);
    eng::ui::Widget* title = part(row, "title");
    eng::ui::Widget* des = part(row, "des");
    rewards::setLabel(title, texts->getByID(record->titleTextId));
    rewards::setLabel(des, formatText(texts->getByID(record->descTextId), formatWithCommas(record->targetNum)));
    eng::ui::Widget* rewardBox = part(row, "Image_4");
    if (rewardBox) {
        rewardBox->setVisible(false);
        // Sixteen bytes hold any 32-bit int: the longest, -2147483648, takes 11 characters and the
        // terminator.
        char money[16];
        std::snprintf(money, sizeof money, "%d", record->rewardMoney);
        rewards::setLabel(rewardBox->getChildByName("money"), money);
    }
    eng::ui::Widget* button = part(row, "btn_oprate");
    if (button) {
        button->setVisible(false);
        // btnReceiveTouch learns from this tag which achievement to pay.
        button->setTag(id);
    }
    eng::ui::Widget* tick = part(row, "gou");
    if (tick) tick->setVisible(false);
    eng::ui::Widget* progressBox = part(row, "Image_10");

    // Collected is tested before complete, because a collected goal can still meet its target and
    // would otherwise be offered for collection again.
    if (player->getRewardReceive(id)) {
        if (tick) tick->setVisible(true);
        if (progressBox) progressBox->setVisible(false);
        // Without the progress box the two texts sit 25 units lower: a title at y 80 goes to 55.
        for (eng::ui::Widget* text : {title, des})
            if (text) text->setPositionY(text->getPositionY() - 25);
        group = 2;
        return row;
    }
    if (rewardBox) rewardBox->setVisible(true);
    auto* bar = progressBox ? dynamic_cast<eng::ui::LoadingBar*>(progressBox->getChildByName("pro")) : nullptr;
    eng::Node* value = progressBox ? progressBox->getChildByName("value") : nullptr;
    if (player->getAchCompelete(record->targetType, record->targetNum)) {
        if (button) {
            button->setVisible(true);
            if (auto* label = dynamic_cast<eng::ui::Text*>(button->getChildByName("des"))) {
                label->setString(texts->getByID(10));
                // White in a dark green ring: a pale word in a gold ring melted into the green button.
                label->setTextColor(eng::Color4B(255, 255, 255, 255));
                label->enableOutline(eng::Color4B(30, 90, 26, 255), popuptexts::buttonOutlineFor(19));
            }
            wireButton(button, [this, button] { btnReceiveTouch(button, Touch::ENDED); });
        }
        // The target stands on both sides, so progress past it is not shown: 130 done of 100 still
        // reads 100/100.
        rewards::setLabel(value, formatWithCommas(record->targetNum) + "/" + formatWithCommas(record->targetNum));
        if (bar) bar->setPercent(100);
        group = 0;
        return row;
    }
    const int progress = player->getAchCompeleteNum(record->targetType);
    rewards::setLabel(value, formatWithCommas(progress) + "/" + formatWithCommas(record->targetNum));
    // The cast keeps the fraction: 30 of 120 gives 0.25 and so 25 percent, where integer division
    // would give 0 until the target is reached. A target of zero or less leaves the bar empty and
    // avoids a division by zero.
    if (bar) bar->setPercent(record->targetNum > 0 ? static_cast<float>(progress) / record->targetNum * 100.0f : 0);
    // No button shows in this state, so the reward box goes to half the row's height, such as 60
    // in a row 120 high.
    if (rewardBox) rewardBox->setPositionY(row->getContentSize().height / 2);
    group = 1;
    return row;
}

// Completion is not tested here: buildRow wires this handler only to the buttons of completed
// rows, and a new caller has to keep to that.
void AchievementDialog::btnReceiveTouch(eng::Ref* sender, Touch type) {
    if (type != Touch::ENDED) return;
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (!button) return;
    const int id = button->getTag();
    PlayerInfo* player = PlayerInfo::getInstance();
    if (player->getRewardReceive(id)) return;  // one payment per achievement
    SoundManager::getInstance()->playEffectSound("Sound/collar_gold.mp3");
    const int money = swCsvMgr::getInstance()->GetCsvAchievement()->GetRewardMoney(id);
    player->addMoney(money);
    // This mark is what the check above reads, so another press on the same achievement returns
    // before the sound and the payment.
    player->setRewardReceive(id);
    rewards::refreshHomeGold();
    rewards::refreshHomeAchTip();

    if (eng::ui::Widget* row = rowOf(id)) {
        if (eng::ui::Widget* box = part(row, "Image_4")) box->setVisible(false);
        if (eng::ui::Widget* b = part(row, "btn_oprate")) {
            b->setVisible(false);
            b->setTouchEnabled(false);
        }
        // The tick lands like a stamp: it shrinks from three times its size to normal in 0.3
        // seconds and is opaque after the first 0.03.
        if (eng::ui::Widget* tick = part(row, "gou")) {
            tick->setVisible(true);
            tick->setOpacity(0);
            tick->setScale(3.0f);
            tick->runAction(eng::Spawn::create(eng::ScaleTo::create(0.3f, 1.0f), eng::FadeIn::create(0.03f)));
        }
    }
    addRewardEffect(button->getWorldPosition(), money);
}

void AchievementDialog::addRewardEffect(const eng::Vec2&, int) { rewards::playCoinRain(0); }

void AchievementDialog::closeTouch(eng::Ref*, Touch type) {
    if (type != Touch::ENDED) return;
    SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
    animationClose();
}

void AchievementDialog::animationClose() { frame_.close(); }

// Reads the ids back from the row tags, so they come in group order and not in plain id order;
// empty when there is no list.
std::vector<int> AchievementDialog::rowIds() const {
    std::vector<int> ids;
    if (list_)
        for (eng::ui::Widget* row : list_->getItems()) ids.push_back(row->getTag());
    return ids;
}

eng::ui::Widget* AchievementDialog::rowOf(int id) const {
    if (!list_) return nullptr;
    for (eng::ui::Widget* row : list_->getItems())
        if (row->getTag() == id) return row;
    return nullptr;
}

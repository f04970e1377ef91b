/*
 * Sells lives for gold in a dialog: the layout's one offer template is copied into the list for
 * each entry of offers_, and a finished touch on a copy's button makes the purchase. List entries
 * and buy buttons carry plain pointers to the elements of offers_, so that container must not move
 * or drop its elements while the dialog is up. The profile changes at once on a purchase; the
 * hearts that fly afterwards only bring the displayed count up to it, one by one.
 */
#include "game/screens/BuyDialog.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "game/popup/PopupButtons.h"
#include "game/popup/PopupTexts.h"
#include "game/profile/PlayerInfo.h"
#include "game/screens/HeaderView.h"
#include "game/sound/SoundManager.h"

namespace {
// Sixteen bytes hold any 32-bit int: the longest, -2147483648, takes 11 characters and the
// terminator.
std::string number(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

// The lives count stands inside the heart, however many digits it has.
constexpr float kHeartText = 26;
}  // namespace

BuyDialog* BuyDialog::create(int from) { return eng::createAutoreleased<BuyDialog>(from); }

// Fails only when the widget or its frame can't be set up. A layout without the template or the
// list still gives a dialog that opens and closes, with no offers in it.
bool BuyDialog::init(int from) {
    if (!Widget::init()) return false;
    from_ = from;
    if (!frame_.open(this, popups::kBuyDialog)) return false;
    eng::Node* root = frame_.root;
    num_ = dynamic_cast<eng::ui::Text*>(seek(root, "num"));
    if (num_) {
        num_->setString(number(PlayerInfo::getInstance()->getLove()));
        popuptexts::fitWidth(num_, kHeartText);
    }
    // The plate carries no words: the title is the table's, in the player's language.
    if (eng::Node* plate = seek(root, "Image_title")) {
        // Hidden rather than removed, as its position still places the title.
        plate->setVisible(false);
        if (frame_.panel) popuptexts::addTitle(frame_.panel, popuptexts::kShopTitle, plate->getPositionX(), plate->getPositionY(), 30);
    }
    wireButton(seek(root, "btn_close"), [this] { cancleTouch(this, TouchEventType::ENDED); }, false);

    eng::ui::Widget* item = seek(root, "item");
    list_ = dynamic_cast<eng::ui::ListView*>(seek(root, "list"));
    // Hidden before the check below, so a lone template doesn't show as an offer when the list is
    // missing.
    if (item) item->setVisible(false);
    if (!item || !list_) {
        eng::log("BuyDialog: the layout has no offer template or list; no offers shown");
        return true;
    }
    const int gold = PlayerInfo::getInstance()->getMoney();
    // Taken by reference because the address of each offer is kept below; a copy would be gone
    // after its turn of the loop.
    for (shop_info& offer : offers_) {
        eng::ui::Widget* entry = item->clone();
        entry->setVisible(true);
        entry->setName("offer");
        if (auto* tile = dynamic_cast<eng::ui::Layout*>(entry))
            tile->setBackGroundImage("temp/buyarrangement.png");
        if (auto* icon = dynamic_cast<eng::ui::ImageView*>(seek(entry, "icon")))
            icon->loadTexture(offer.icon, TextureResType::PLIST);
        if (auto* money = dynamic_cast<eng::ui::Text*>(seek(entry, "money"))) {
            // Dark figures on the cream tile, after a coin: a price in gold.
            money->setString(number(offer.price));
            money->setTextColor(eng::Color4B(90, 42, 16, 255));
            money->disableEffect();
            if (eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName("icon_gold.png")) {
                coin->setName("coin");
                coin->setScale(0.62f);
                const float w = money->getContentSize().width, c = 48 * 0.62f;
                // Coin, a gap of 4 and figures are centred together where the figures stood alone,
                // given middle anchors. With w = 60 and the figures at x = 100, c is 29.76 and
                // left is 53.12: the coin goes to 68, the figures to 116.88, and the pair spans
                // 53.12 to 146.88.
                const float left = money->getPositionX() - (w + c + 4) / 2;
                coin->setPosition(eng::Vec2(left + c / 2, money->getPositionY()));
                money->setPositionX(left + c + 4 + w / 2);
                money->getParent()->addChild(coin, money->getLocalZOrder());
            }
        }
        // updateItem() reads the price from here; the button gets the same pointer for buyTouch().
        entry->setUserData(&offer);
        eng::ui::Widget* buy = seek(entry, "btn_buy");
        if (buy) {
            if (auto* button = dynamic_cast<eng::ui::Button*>(buy)) {
                button->setTitleText(popuptexts::text(popuptexts::kShopBuy));
                button->setTitleFontSize(24);
                if (eng::ui::Text* words = button->getTitleRenderer()) {
                    words->enableOutline(eng::Color4B(30, 90, 26, 255), popuptexts::buttonOutlineFor(24));
                    popuptexts::fitWidth(words, button->getContentSize().width - 24);
                }
            }
            buy->setUserData(&offer);
            buy->addTouchEventListener([this](eng::Ref* sender, TouchEventType type) { buyTouch(sender, type); });
            setButtonLive(buy, gold >= offer.price);
        }
        list_->pushBackCustomItem(entry);
    }
    return true;
}

// Gold is compared with each price afresh, so one purchase can switch off several offers. Gold
// equal to the price is still enough.
void BuyDialog::updateItem() {
    if (!list_) return;
    const int gold = PlayerInfo::getInstance()->getMoney();
    for (eng::ui::Widget* entry : list_->getItems()) {
        auto* offer = static_cast<shop_info*>(entry->getUserData());
        if (offer) setButtonLive(seek(entry, "btn_buy"), gold >= offer->price);
    }
}

// The price is checked again here, whatever state the button shows. updateItem() has to follow
// useMoney(), or the buttons would be judged by the gold held before the purchase.
void BuyDialog::buyTouch(eng::Ref* sender, TouchEventType event) {
    if (event != TouchEventType::ENDED) return;
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    auto* offer = button ? static_cast<shop_info*>(button->getUserData()) : nullptr;
    if (!offer) return;
    PlayerInfo* player = PlayerInfo::getInstance();
    if (!player->hasMoney(offer->price)) return;
    SoundManager::getInstance()->playEffectSound("Sound/buylove.mp3");
    player->addLoveWithOutLimit(offer->count);
    player->useMoney(offer->price);
    updateItem();

    // The gold and lives shown behind the dialog are refreshed too, on whichever of these screens
    // the running scene holds.
    if (eng::Scene* running = eng::Director::getInstance()->getRunningScene()) {
        for (const char* name : {"LoginScene", "MainScene"}) {
            if (auto* header = dynamic_cast<HeaderView*>(running->getChildByName(name))) {
                header->updataLove();
                header->updataGold();
            }
        }
    }

    eng::Node* icon = seek(button->getParent(), "icon");
    eng::Node* star = seek(frame_.root, "star");
    // Both ends are converted to the dialog's own space, since the hearts are its children.
    // Without a star the hearts stay at their start, but each still counts.
    const eng::Vec2 from = icon ? convertToNodeSpace(icon->convertToWorldSpaceAR(eng::Vec2())) : eng::Vec2();
    const eng::Vec2 to = star ? convertToNodeSpace(star->convertToWorldSpaceAR(eng::Vec2())) : from;
    for (int i = 0; i < offer->count; ++i) {
        eng::Sprite* heart = eng::Sprite::createWithSpriteFrameName("buyloveone.png");
        // An empty sprite stands in for a missing picture, so the count still rises by one for
        // this heart.
        if (!heart) heart = eng::Sprite::create();
        heart->setName("flyingHeart");
        addChild(heart, 10);
        heart->setPosition(from);
        heart->setVisible(false);
        // Heart i waits i gaps unseen, then appears and flies: the first leaves at once, the third
        // after two gaps.
        heart->runAction(eng::Sequence::create(eng::DelayTime::create(i * kHeartGap), eng::Show::create(),
                                               eng::EaseSineOut::create(eng::MoveTo::create(kHeartFlight, to)),
                                               eng::CallFuncN::create([this](eng::Node* n) { buyMoveFun(n); })));
    }
}

// Adds one to the number on display, not to the profile, which already has the lives: with 3 shown
// and 5 bought, the text runs from 4 to 8.
void BuyDialog::buyMoveFun(eng::Node* heart) {
    heart->removeFromParent();
    if (!num_) return;
    // A pulse left from the previous heart would go on changing the scale during this one.
    num_->stopAllActions();
    num_->setString(number(std::atoi(num_->getString().c_str()) + 1));
    popuptexts::fitWidth(num_, kHeartText);
    // Read after the new text is fitted, so the pulse ends at the fitted size: a fit of 0.8 swells
    // to 1.04 and returns to 0.8.
    const float fit = num_->getScale();
    num_->runAction(eng::Sequence::create(eng::ScaleTo::create(0.05f, 1.3f * fit), eng::ScaleTo::create(0.05f, fit)));
}

void BuyDialog::cancleTouch(eng::Ref*, TouchEventType event) {
    if (event != TouchEventType::ENDED) return;
    SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
    animationClose();
}

void BuyDialog::animationClose() { frame_.close(); }

// The parent's hold on the dialog ends here, which may destroy it, so no member may be used after
// this call.
void BuyDialog::animationCloseFun(eng::Node*) { removeFromParent(); }

// Coins and hearts flying into the home screen's header when a popup pays out.
#include <cstdio>
#include <cstdlib>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Text.h"
#include "game/host/LoginScene.h"
#include "game/sound/SoundManager.h"

namespace {

constexpr int kCoins = 5;
constexpr float kCoinGap = 0.06f;
constexpr float kHeartGap = 0.15f;
constexpr float kFlight = 1.0f;

// The fallback is an empty sprite, so a missing frame makes the flight invisible but its landing
// callback still adds the value to the label.
eng::Sprite* frameSprite(const char* frame) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : eng::Sprite::create();
}

// A curve over the straight way, its two control points raised.
eng::BezierConfig arc(const eng::Vec2& from, const eng::Vec2& to, float lift1, float lift2) {
    // From (0, 0) to (300, 600) with both lifts at 200, the control points come out at (100, 400)
    // and (200, 600).
    eng::BezierConfig c;
    c.controlPoint_1 = from + (to - from) * (1.0f / 3) + eng::Vec2(0, lift1);
    c.controlPoint_2 = from + (to - from) * (2.0f / 3) + eng::Vec2(0, lift2);
    c.endPosition = to;
    return c;
}

void bump(eng::Node* text, float scale) {
    // Coins land about 0.06 s apart while a bump takes 0.1 s, so a new bump can start inside the
    // last. Stopping the tagged action first keeps two of them from scaling one label at once, and
    // since ScaleTo aims at a fixed scale, the newest bump still ends at 1.0.
    text->stopActionByTag(51);
    eng::Action* a = eng::Sequence::create(eng::ScaleTo::create(0.05f, scale), eng::ScaleTo::create(0.05f, 1.0f));
    a->setTag(51);
    text->runAction(a);
}

// The label's own text is the running total, so it must hold plain digits: atoi would read "1,234"
// as 1, and it takes a text without a leading number as 0.
void addTo(eng::ui::Text* text, int n) {
    char out[16];
    std::snprintf(out, sizeof out, "%d", std::atoi(text->getString().c_str()) + n);
    text->setString(out);
}

}  // namespace

// Each coin takes a fifth of the amount, rounded up, until the rest runs out: 12 gives 3, 3, 3, 3,
// 0 and 7 gives 2, 2, 2, 1, 0. The shares add up to the amount; zero or less gives five zeros.
void LoginScene::goldCoinValues(int amount, int out[5]) {
    const int per = amount > 0 ? (amount + kCoins - 1) / kCoins : 0;
    for (int i = 1; i <= kCoins; ++i) {
        const int value = i * per <= amount ? per : amount - (i - 1) * per;
        out[i - 1] = value > 0 ? value : 0;
    }
}

eng::Vec2 LoginScene::getGoldPos() const {
    return goldIcon_ ? goldIcon_->convertToWorldSpaceAR(eng::Vec2()) : eng::Vec2();
}

eng::Vec2 LoginScene::getLovePos() const {
    return loveIcon_ ? loveIcon_->convertToWorldSpaceAR(eng::Vec2()) : eng::Vec2();
}

// This moves only the number on display; the caller pays the player. Five coins fly even for a
// small amount, some of them worth 0.
void LoginScene::showGoldEffect(const eng::Vec2& from, int amount) {
    SoundManager::getInstance()->playEffectSound("Sound/gold.mp3");
    int values[kCoins];
    goldCoinValues(amount, values);
    for (int i = 1; i <= kCoins; ++i) flyCoin(from, values[i - 1], i);
}

void LoginScene::flyCoin(const eng::Vec2& from, int value, int index) {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running) return;
    eng::Sprite* coin = frameSprite("gold.png");
    coin->setName("flyingCoin");
    coin->setPosition(from);
    // The coin is already in the scene during its delay, so it stays transparent until the flight
    // fades it in.
    coin->setOpacity(0);
    running->addChild(coin);
    eng::ui::Text* money = moneyText_;
    coin->runAction(eng::Sequence::create(
        eng::DelayTime::create(index * kCoinGap),
        eng::Spawn::create(eng::EaseSineOut::create(eng::BezierTo::create(kFlight, arc(from, getGoldPos(), 200, 200))),
                           eng::FadeIn::create(0.2f)),
        eng::CallFuncN::create([money, value](eng::Node* n) {
            if (money) {
                addTo(money, value);
                bump(money, 1.3f);
            }
            n->removeFromParent();
        })));
}

void LoginScene::showLoveEffect(const eng::Vec2& from, int count) {
    SoundManager::getInstance()->playEffectSound("Sound/buylove.mp3");
    // Heart i lands 1 + 0.15 * i seconds after the call, the third at 1.45 s. A count of zero or
    // less plays just the sound.
    for (int i = 1; i <= count; ++i) flyHeart(from, i);
}

void LoginScene::flyHeart(const eng::Vec2& from, int index) {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running) return;
    eng::Sprite* heart = frameSprite("buyloveone.png");
    heart->setName("flyingHeart");
    heart->setPosition(from);
    heart->setScale(2.0f);
    heart->setOpacity(0);
    running->addChild(heart);
    eng::ui::Text* lives = loveText_;
    heart->runAction(eng::Sequence::create(
        eng::DelayTime::create(index * kHeartGap),
        eng::Spawn::create(eng::EaseSineOut::create(eng::BezierTo::create(kFlight, arc(from, getLovePos(), 200, 150))),
                           eng::ScaleTo::create(0.5f, 1.0f), eng::FadeIn::create(0.2f)),
        eng::CallFuncN::create([lives](eng::Node* n) {
            // The parent must be read before the heart is removed, or there would be no scene left
            // to hold the "+1".
            eng::Node* scene = n->getParent();
            if (lives) {
                addTo(lives, 1);
                bump(lives, 1.5f);
            }
            if (scene) {
                auto* plus = eng::ui::Text::create("+1", "", lives ? lives->getFontSize() : 24.0f);
                plus->setName("heartPlus");
                plus->setPosition(n->getPosition() + eng::Vec2(50, 0));
                scene->addChild(plus);
                plus->runAction(eng::Sequence::create(eng::MoveBy::create(1.0f, eng::Vec2(0, 50)),
                                                      eng::FadeOut::create(0.1f), eng::RemoveSelf::create()));
            }
            n->removeFromParent();
        })));
}

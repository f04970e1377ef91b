// The reward popups' calls into the home screen beneath them; each does nothing without one.
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/home/RewardEffects.h"
#include "game/host/LoginScene.h"

namespace rewards {

namespace {
LoginScene* home() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    return running ? dynamic_cast<LoginScene*>(running->getChildByName("LoginScene")) : nullptr;
}
}  // namespace

void refreshHomeGold() {
    if (LoginScene* h = home()) h->updataGold();
}

void refreshHomeAchTip() {
    if (LoginScene* h = home()) h->updataAchTip();
}

void refreshHomeVideo() {
    if (LoginScene* h = home()) h->updataVideoStatu();
}

void flyGoldToHome(const eng::Vec2& from, int amount) {
    if (LoginScene* h = home()) h->showGoldEffect(from, amount);
}

void flyLoveToHome(const eng::Vec2& from, int count) {
    if (LoginScene* h = home()) h->showLoveEffect(from, count);
}

}  // namespace rewards

// The end of a level: the continue offer and its rewind, the lost and the won level with what
// they write into the profile, pausing, the pause button and the back key.
#include <cmath>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "game/chain/GameLine.h"
#include "game/data/swCsvMgr.h"
#include "game/popup/BackKey.h"
#include "game/popup/PopupButtons.h"
#include "game/chain/RandomEngine.h"
#include "game/host/GameAnalytics.h"
#include "game/host/LoginScene.h"
#include "game/host/ScreenNavigation.h"
#include "game/play/GameOverLayer.h"
#include "game/play/GamePauseLayer.h"
#include "game/play/GameScene.h"
#include "game/play/Resurrection.h"
#include "game/play/WinDialog.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"

namespace {
eng::Scene* runningScene() { return eng::Director::getInstance()->getRunningScene(); }

// The first achievement waiting for its notice, over the result popup. The queue is left alone
// when no notice can be made, so the achievement still gets its notice after a later level.
void showFirstAchNotice() {
    eng::Scene* running = runningScene();
    ScreenFactory* screens = LoginScene::getScreenFactory();
    if (!running || !screens) return;
    const int id = PlayerInfo::getInstance()->getFirstNeedTip();
    if (id <= 0) return;
    if (eng::Node* notice = screens->createAchCompleteDialog(id)) running->addChild(notice, 101);
}
}  // namespace

void GameScene::initEnd() {
    // The rewind's clock: a child of the level layer, so the level's own pause does not stop it,
    // while the hourglass wait and every other job of the level layer stand still.
    rewindClock_ = eng::Node::create();
    rewindClock_->setName("rewind");
    addChild(rewindClock_);

    if (pauseButton)
        wireButton(pauseButton, [this] { pauseTouchDowm(pauseButton, eng::ui::Widget::TouchEventType::ENDED); }, false);
    keyListener_ = eng::EventListenerKeyboard::create();
    keyListener_->onKeyPressed = [this](int code) { onKeyPressed(code); };
    keyListener_->onKeyReleased = [this](int code) { onKeyReleased(code); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_, this);
    buildBackdrop();
}

// --- continue -------------------------------------------------------------------------------------

void GameScene::openContinueOffer() {
    eng::Scene* running = runningScene();
    if (!running || running->getChildByName("Resurrection")) return;
    if (Resurrection* offer = Resurrection::create()) running->addChild(offer);
}

void GameScene::resurrectGame() {
    rewindTicks = 0;
    rewindClock_->stopActionByTag(kRewindTag);
    eng::Action* rewind = eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(kRewindTick), eng::CallFunc::create([this] {
            ++rewindTicks;
            for (GameLine* line : lines) line->moveBall(-kRewindSteps);
            if (rewindTicks > kRewindTicks) {
                canResurrect = false;
                playState = PlayState::Rolling;
                _resume();
                rewindClock_->stopActionByTag(kRewindTag);
            }
        })));
    rewind->setTag(kRewindTag);
    rewindClock_->runAction(rewind);
}

// --- results --------------------------------------------------------------------------------------

int GameScene::getRewardExp(int gain) const {
    if (gain <= 0) return 1;
    const double reward = (gain / 50) * (1 + (levelId - 1000) * 0.01) + 0.5;
    return static_cast<int>(static_cast<float>(reward));
}

int GameScene::getRewardGold(int gain) const { return getRewardExp(gain); }

void GameScene::fail() {
    analytics::GameAnalytics::failLevel(record_->eventName.c_str());
    playState = PlayState::FailEnd;
    reportEnd("lost");
    if (eng::Scene* running = runningScene()) {
        if (GameOverLayer* overlay = GameOverLayer::create(true)) running->addChild(overlay);
    }
    showFirstAchNotice();
}

int GameScene::drawSlotBonus() {
    PlayerInfo* player = PlayerInfo::getInstance();
    // After more than three bonuses below 100 in a row the next one is at least 100.
    const int bonus = player->getSlotLess100() > 3 ? orbela::randomInt(100, 150) : orbela::randomInt(10, 150);
    if (bonus > 99)
        player->setSlotLess100(0);
    else
        player->addSlotLess100(1);
    return bonus;
}

void GameScene::win() {
    playState = PlayState::Won;
    stopJob("autoShoot");
    strikeActive = false;
    clearShootBall();
    analytics::GameAnalytics::finishLevel(record_->eventName.c_str());
    reportEnd("won");

    // The rewards of a win are written together: one commit to disk, not one per value.
    PlayerInfo* player = PlayerInfo::getInstance();
    eng::KeyValueStore::Batch batch(&player->getStore());
    const bool passedBefore = player->getMapPass(levelId);
    player->clearFailStreak(levelId);
    const bool freeBefore = player->isMapFree(levelId);
    const bool furthest = player->getCurSceneID() <= levelId;
    // The best score goes in first, so that the achievements counted below see this win.
    const int best = player->getMapScore(levelId);
    if (best < score) player->setMapScore(levelId, score);
    // The life the level cost comes back; a level opened by the start-up cost none.
    if (!freeBefore) player->addLoveWithOutLimit(1);
    if (!player->isMapUnlock(levelId + 1)) player->setMapUnlock(levelId + 1);
    // The pin moves on to the level after the furthest win.
    if (furthest) {
        player->setCurSceneID(levelId + 1);
        analytics::GameAnalytics::setUserLevel(levelId);
    }
    player->addTotalScore(score);
    const int exp = getRewardExp(score - best);
    const int gold = getRewardGold(score - best);
    eng::Scene* running = runningScene();
    if (!running) return;
    eng::Node* dialog = nullptr;
    ScreenFactory* screens = LoginScene::getScreenFactory();
    if (!passedBefore && swCsvMgr::getInstance()->GetCsvSection()->GetSlot(levelId) != 0 && screens) {
        const int bonus = drawSlotBonus();
        dialog = screens->createSlotDialog(bonus + gold, levelId, score, exp, gold);
    }
    // A win the slot machine does not pay opens the win dialog itself.
    if (!dialog) dialog = WinDialog::openForLevel(levelId, score, exp, gold);
    if (dialog) running->addChild(dialog);
    showFirstAchNotice();
}

void GameScene::buildWinDialogAhead(float dt) {
    if (playState != PlayState::Rolling || winBuildStopped_ || (winDialog_ && winDialog_->isBuilt())) return;
    winBuildClock_ += dt;
    if (winBuildClock_ < kWinBuildStart) return;
    if (!winDialog_) winDialog_ = WinDialog::createReady(levelId);
    // Piece n is due kWinBuildGap s after piece n - 1.
    const int due = 1 + static_cast<int>((winBuildClock_ - kWinBuildStart) / kWinBuildGap);
    if (!winDialog_ || (winDialog_->getBuiltSteps() < due && !winDialog_->buildStep())) {
        // The win builds its dialog itself, and logs why it cannot.
        winDialog_ = nullptr;
        winBuildStopped_ = true;
    }
}

WinDialog* GameScene::takeWinDialog() {
    eng::RefPtr<WinDialog> dialog = std::move(winDialog_);
    winBuildStopped_ = true;
    if (!dialog || !dialog->buildAll()) return nullptr;
    // Lives to the end of this frame, for the caller to put on the scene.
    dialog->retain();
    dialog->autorelease();
    return dialog.get();
}

// --- pause ----------------------------------------------------------------------------------------

void GameScene::openPauseLayer() {
    if (getChildByName("pause")) return;
    if (GamePauseLayer* overlay = GamePauseLayer::create()) addChild(overlay, 1000, "pause");
}

void GameScene::pauseTouchDowm(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    SoundManager::getInstance()->playEffectSound("Sound/anjianshengyin.mp3");
    if (playState == PlayState::FailEnd || playState == PlayState::Won || paused) return;
    _pause();
    openPauseLayer();
}

void GameScene::onKeyPressed(int keyCode) { onPlayKeyPressed(keyCode); }

void GameScene::onKeyReleased(int keyCode) {
    if (onPlayKeyReleased(keyCode)) return;
    if (keyCode != static_cast<int>(eng::KeyCode::Back)) return;
    if (handleBackKey(backkey::levelInPlay())) return;
    if (playState == PlayState::FailEnd || playState == PlayState::Won) return;
    _pause();
    openPauseLayer();
}

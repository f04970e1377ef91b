/*
 * Prepares the director and opens the first scene at launch, then stops and restarts frames and
 * music as the application leaves and returns. Screens are looked up by child name under the
 * running scene and then cast, so a missing or different screen is simply skipped. Leaving during
 * rolling play pauses the level at once but only queues its overlay.
 */
#include "game/app/AppDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/render/SheetArchive.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"
#include "game/app/DesignResolution.h"
#include "game/app/LaunchConstants.h"
#include "game/host/LoginScene.h"
#include "game/play/GameScene.h"
#include "game/popup/SaveNotice.h"
#include "game/screens/UILoadingScene.h"
#include "game/sound/SoundManager.h"

#ifndef ORBELA_SHEET_KEY
#error "ORBELA_SHEET_KEY is the key of Ui/game.pvr.ccz (see CMakeLists.txt)"
#endif

namespace {
eng::AudioEngine* audio() { return SoundManager::getInstance()->getAudioEngine(); }
}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    // The key goes in before any scene is created, so sheet archives loaded from then on can use
    // it.
    director->getTextureCache()->setArchiveKey(eng::SheetKey{{ORBELA_SHEET_KEY}});
    director->setDisplayStats(false);
    director->setAnimationInterval(launch::kFrameInterval);
    const eng::Size frame = director->getFrameSize();
    applyDesignResolution(director, frame.width, frame.height);
    UILoadingScene* loading = UILoadingScene::create();
    if (!loading) return false;
    director->runWithScene(loading);
    savenotice::watch();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director* director = eng::Director::getInstance();
    director->stopAnimation();
    eng::Scene* running = director->getRunningScene();
    if (!running) return;
    if (auto* level = dynamic_cast<GameScene*>(running->getChildByName("GameScene"))) {
        // A level that is already paused returns here too, so no second overlay is queued.
        const PlayState s = level->playState;
        // Before the chains roll, or once the level has ended, the level and the music go on.
        if (level->paused || s == PlayState::Preparing || s == PlayState::FailEnd || s == PlayState::Won) return;
        level->_pause();
        // The action's call-back holds this reference, so the level stays alive until the overlay
        // opens, even if it leaves the scene first.
        eng::RefPtr<GameScene> keep(level);
        // With the frames stopped the 0.01 second delay cannot run out; it elapses only after
        // startAnimation.
        running->runAction(eng::Sequence::create(eng::DelayTime::create(0.01f),
                                                 eng::CallFunc::create([keep] { keep->openPauseLayer(); })));
    }
    audio()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director* director = eng::Director::getInstance();
    director->startAnimation();
    LoginScene::showlog("AppDelegate::applicationWillEnterForeground");
    if (eng::Scene* running = director->getRunningScene()) {
        if (auto* home = dynamic_cast<LoginScene*>(running->getChildByName("LoginScene"))) {
            home->setAppNum(LoginScene::getAppWallNum());
            home->updataVideoStatu();
        }
        if (auto* over = dynamic_cast<VideoStatusView*>(running->getChildByName("GameOverLayer")))
            over->updataVideoStatu();
    }
    // Also reached when going to the background returned early without pausing the music, so a
    // resume may have no matching pause.
    audio()->resumeBackgroundMusic();
}

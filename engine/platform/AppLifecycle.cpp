/*
 * Hands launch, background and foreground events to the delegate, or handles them itself when
 * there is none, with one flag filtering out repeated events.
 */
#include "engine/platform/AppLifecycle.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

namespace eng {

bool AppLifecycle::launch() { return delegate_ ? delegate_->applicationDidFinishLaunching() : true; }

void AppLifecycle::enterBackground() {
    if (background_) return;
    background_ = true;
    if (delegate_) {
        delegate_->applicationDidEnterBackground();
        // A delegate replaces the default handling, so it must stop the frame loop and music
        // itself if it wants that.
        return;
    }
    Director::getInstance()->stopAnimation();
    Director::getInstance()->getAudioEngine()->pauseBackgroundMusic();
}

void AppLifecycle::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (delegate_) {
        delegate_->applicationWillEnterForeground();
        return;
    }
    Director::getInstance()->startAnimation();
    Director::getInstance()->getAudioEngine()->resumeBackgroundMusic();
}

}  // namespace eng

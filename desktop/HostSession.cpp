#include "desktop/HostSession.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "game/host/LoginScene.h"

HostSession::HostSession() {
    host_.setScreens(&overlays_);
    host_.setQuitHandler([] {
        eng::log("[host] exit advert done: quitting");
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        // Without a window there is no event queue; the headless run ends by its frame count.
        if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_PushEvent(&quit);
    });
    LoginScene::setHost(&host_);
    LoginScene::setScreenFactory(&screens_);
}

HostSession::~HostSession() {
    if (LoginScene::getHost() == &host_) LoginScene::setHost(nullptr);
    if (LoginScene::getScreenFactory() == &screens_) LoginScene::setScreenFactory(nullptr);
}

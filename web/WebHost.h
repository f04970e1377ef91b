#pragma once
// The host of the web build: the desktop host's stand-ins (no adverts, the simulated video, the
// leaderboards overlay), but a page is never ended by the game: the exit advert leaves the player
// on the home screen, and the back key on the bare home screen asks nothing.
#include "desktop/DesktopHost.h"

class WebHost : public DesktopHost {
public:
    std::string getChannel() override { return "web"; }
    bool canQuit() const override { return false; }
    void showExitAdv() override;
};

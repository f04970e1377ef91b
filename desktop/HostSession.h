#pragma once
// The desktop host for the life of the program: installed as the game's host on construction,
// with its own screens; the exit advert ends the program through the window's quit event.
#include "desktop/DesktopHost.h"
#include "desktop/HostOverlays.h"
#include "game/app/GameScreens.h"

class HostSession {
public:
    HostSession();
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    DesktopHost& host() { return host_; }

private:
    DesktopHost host_;
    HostOverlays overlays_;
    GameScreens screens_;
};

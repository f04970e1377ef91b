#pragma once
// The desktop host's own screens, laid over whatever scene runs: the simulated rewarded video
// (a countdown with a close button) and the leaderboards. Each swallows every touch while open.
#include "desktop/DesktopHost.h"

namespace eng {
class Node;
}

class HostOverlays : public DesktopHost::Screens {
public:
    static constexpr const char* kVideoName = "HostVideo";
    static constexpr const char* kRanksName = "HostRanks";
    static constexpr int kOverlayZOrder = 100000;

    void openVideo(DesktopHost& host) override;
    void closeVideo() override;
    void openRanks(DesktopHost& host) override;
};

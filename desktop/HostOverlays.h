#pragma once
// The desktop host's own screens, laid over whatever scene runs, in the game's own dress (a veil over
// the whole window, a panel with its ribbon, the game's buttons, words in the player's language): the
// simulated rewarded video (a countdown on a dark screen, a track filling, a close button) and the
// leaderboards (the player's place and best on each board). Each swallows every touch while open.
#include "desktop/DesktopHost.h"

namespace eng {
class Node;
}

class HostOverlays : public DesktopHost::Screens {
public:
    static constexpr const char* kVideoName = "HostVideo";
    static constexpr const char* kRanksName = "HostRanks";
    static constexpr int kOverlayZOrder = 100000;
    // Their words in csv/language.csv.
    static constexpr int kVideoTitleText = 800, kVideoWaitText = 801, kCloseText = 803;
    static constexpr int kRanksTitleText = 810, kScoreBoardText = 811, kLevelBoardText = 812, kExpBoardText = 813;
    static constexpr int kYouText = 814, kPlaceText = 815, kBoardText = 816, kPlayerText = 817, kBestText = 818;
    static constexpr int kTapCloseText = 819;

    void openVideo(DesktopHost& host) override;
    void closeVideo() override;
    void openRanks(DesktopHost& host) override;
};

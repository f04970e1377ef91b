#pragma once
// The host of the desktop build, standing in for the phone app around the game: no adverts
// (every advert request is answered on the next frame as not shown), a rewarded video simulated
// by a 5 s countdown screen of its own, leaderboards kept in memory and shown in an overlay,
// the country from the user's locale, and a clean exit for the exit advert.
#include <functional>
#include <string>
#include <vector>

#include "game/host/HostBridge.h"

class DesktopHost : public HostBridge {
public:
    static constexpr float kVideoLoadSeconds = 1.0f;
    static constexpr float kVideoSeconds = 5.0f;

    struct Submission {
        std::string board;  // "score", "level", "exp"
        int value = 0;
    };

    // What a host screen looks like to whoever draws it (the overlays over the running scene).
    class Screens {
    public:
        virtual ~Screens() = default;
        virtual void openVideo(DesktopHost& host) = 0;
        virtual void closeVideo() = 0;
        virtual void openRanks(DesktopHost& host) = 0;
    };

    DesktopHost();

    std::string getChannel() override { return "desktop"; }
    std::string getCurrentCountry() override;
    bool isVideoLoaded() override { return videoReady_; }
    void loadVideoLoaded() override;
    void showVideoAdv() override;
    void showlog(const std::string& text) override;
    void showEnterfullAdv() override;
    void showCountfullAdv(int target, int id) override;
    void showExitAdv() override;
    void openAppWall() override;
    int getAppWallNum() override { return 0; }
    void commitScore(int totalScore) override;
    void commitSectionLevel(int passedLevels) override;
    void commitExp(int totalExp) override;
    void showAllRank() override;
    void update(float dt) override;

    // --- the simulated video ------------------------------------------------------
    bool isVideoPlaying() const { return videoPlaying_; }
    // Whole seconds left on the countdown, rounded up (5 when it opens).
    int videoSecondsLeft() const;
    // The close button: a video closed before its end did not complete.
    void closeVideo();

    // --- leaderboards ----------------------------------------------------------------
    const std::vector<Submission>& submissions() const { return submissions_; }
    // The best value sent to a board, 0 when none was.
    int best(const std::string& board) const;
    bool isRankShown() const { return ranksShown_; }
    void hideRanks() { ranksShown_ = false; }

    // --- wiring ------------------------------------------------------------------------
    // Asked to end the program (after the exit advert); the main loop stops cleanly.
    void setQuitHandler(std::function<void()> quit) { quit_ = std::move(quit); }
    bool isQuitRequested() const { return quitRequested_; }
    void setScreens(Screens* screens) { screens_ = screens; }

private:
    void submit(const char* board, int value);

    bool videoLoading_ = false, videoReady_ = false, videoPlaying_ = false;
    float videoLoadElapsed_ = 0, videoElapsed_ = 0;
    std::vector<HostEntryCall> dueNextFrame_;
    std::vector<Submission> submissions_;
    bool ranksShown_ = false;
    bool quitRequested_ = false;
    std::function<void()> quit_;
    Screens* screens_ = nullptr;
};

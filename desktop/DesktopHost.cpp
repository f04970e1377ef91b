/*
 * Plays the part of the phone host using timers and memory. A rewarded video goes from loading to
 * ready to playing, and update() moves it along and posts the outcome to the game's entries.
 * Requests for other adverts are queued and answered by the next update(). Screens are optional:
 * without them the state still advances, only unseen.
 */
#include "desktop/DesktopHost.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"

namespace {
// Frames are summed in floats; a second of 1/60 s frames must still count as a second.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

DesktopHost::DesktopHost() = default;

std::string DesktopHost::getCurrentCountry() { return eng::Device::getCurrentCountry(); }

// A repeated request neither restarts the load nor replaces a video that is ready. While one video
// plays, the next may already load.
void DesktopHost::loadVideoLoaded() {
    if (videoReady_ || videoLoading_) return;
    videoLoading_ = true;
    videoLoadElapsed_ = 0;
}

void DesktopHost::showVideoAdv() {
    if (!videoReady_ || videoPlaying_) {
        eng::log("[host] no rewarded video ready to show");
        return;
    }
    // Showing uses the video up, so another load is needed before the next one. The state is set
    // before the screen opens, because the screen reads the countdown at once and would get 0 if
    // nothing were playing.
    videoReady_ = false;
    videoPlaying_ = true;
    videoElapsed_ = 0;
    if (screens_) screens_->openVideo(*this);
}

// Posts no completion, so closing early earns no reward entry.
void DesktopHost::closeVideo() {
    if (!videoPlaying_) return;
    videoPlaying_ = false;
    if (screens_) screens_->closeVideo();
}

int DesktopHost::videoSecondsLeft() const {
    if (!videoPlaying_) return 0;
    // The slack stops rounding noise from showing a second too many: 3.00001 s left gives 3, not
    // 4.
    return static_cast<int>(std::ceil(std::max(0.0f, kVideoSeconds - videoElapsed_) - kTimeSlack));
}

void DesktopHost::showlog(const std::string& text) { eng::log("[host] %s", text.c_str()); }

void DesktopHost::showEnterfullAdv() { dueNextFrame_.push_back({HostEntry::AdvShowCompelete, 1, 0, false}); }

// Target and id go back unchanged in the answer, so the game can tell which request it belongs to.
void DesktopHost::showCountfullAdv(int target, int id) {
    dueNextFrame_.push_back({HostEntry::AdvShowCompelete, target, id, false});
}

void DesktopHost::showExitAdv() {
    quitRequested_ = true;
    if (quit_) quit_();
}

void DesktopHost::openAppWall() { eng::log("[host] the app wall is not part of the desktop build"); }

void DesktopHost::submit(const char* board, int value) { submissions_.push_back({board, value}); }
void DesktopHost::commitScore(int totalScore) { submit("score", totalScore); }
void DesktopHost::commitSectionLevel(int passedLevels) { submit("level", passedLevels); }
void DesktopHost::commitExp(int totalExp) { submit("exp", totalExp); }

int DesktopHost::best(const std::string& board) const {
    // Starting from 0 means negative values never count as a best.
    int best = 0;
    for (const auto& s : submissions_)
        if (s.board == board) best = std::max(best, s.value);
    return best;
}

void DesktopHost::showAllRank() {
    ranksShown_ = true;
    if (screens_) screens_->openRanks(*this);
}

void DesktopHost::update(float dt) {
    // Answers asked for during the last frame go out now, on the frame after the request.
    for (const auto& call : dueNextFrame_) entries().post(call);
    dueNextFrame_.clear();

    if (videoLoading_) {
        videoLoadElapsed_ += dt;
        if (videoLoadElapsed_ + kTimeSlack >= kVideoLoadSeconds) {
            videoLoading_ = false;
            videoReady_ = true;
            entries().post({HostEntry::RewardedVideoAdvLoaded});
        }
    }
    if (videoPlaying_) {
        videoElapsed_ += dt;
        if (videoElapsed_ + kTimeSlack >= kVideoSeconds) {
            // Cleared before the screen closes, so a closeVideo() arriving from there does nothing
            // and the completion is posted once.
            videoPlaying_ = false;
            if (screens_) screens_->closeVideo();
            entries().post({HostEntry::RewardedVideoComplete});
        }
    }
}

#pragma once
// What the host's answers reach on the game's side. The host entries find their screens by name
// among the running scene's children and call them through these small interfaces, which the
// screens implement; the screens' constructors come through a ScreenFactory set at start-up.
namespace eng {
class Node;
class Scene;
}  // namespace eng

class ScreenFactory {
public:
    virtual ~ScreenFactory() = default;
    virtual eng::Scene* createHomeScene() = 0;            // the home screen, "LoginScene"
    virtual eng::Scene* createLevelSelectScene() = 0;     // the level select, "MainScene"
    virtual eng::Scene* createLevelScene(int levelId) = 0;  // a level in play, "GameScene"
    // A level was chosen and will be made shortly (after the heart's flight, the advert, the fade
    // out of the screen it was chosen on): its pictures start decoding now, so that making it
    // waits for none of them and they reach the device over the frames in between.
    virtual void prepareLevel(int /*levelId*/) {}
    virtual eng::Node* createGiftDialog() = 0;            // the gift boxes, "GiftDialog"
    // Asked before a new level select is pushed: true when the way to it was found in the scene
    // stack instead (a level left for the level select it was opened from).
    virtual bool returnToLevelSelect() { return false; }
    // The level end's popups, which live above the level: the slot machine that pays a level's
    // first win, "SlotDialog", and the notice of a completed achievement, "AchCompleteDialog".
    // Null when they cannot be made; the level end then opens the win dialog itself.
    virtual eng::Node* createSlotDialog(int /*prize*/, int /*levelId*/, int /*score*/, int /*exp*/, int /*gold*/) {
        return nullptr;
    }
    virtual eng::Node* createAchCompleteDialog(int /*id*/) { return nullptr; }
};

// "LoginScene" and "GameOverLayer": show or hide their video button.
class VideoStatusView {
public:
    virtual ~VideoStatusView() = default;
    virtual void updataVideoStatu() = 0;
};

// "Resurrection": a completed video pays for the continue.
class VideoContinueOffer {
public:
    virtual ~VideoContinueOffer() = default;
    virtual void resurrection() = 0;
};

// "SlotDialog": a completed video doubles the prize.
class VideoSlotReward {
public:
    virtual ~VideoSlotReward() = default;
    virtual void videofinish() = 0;
};

// "GameScene": the host's "continueGame" resumes the level.
class ResumableLevel {
public:
    virtual ~ResumableLevel() = default;
    virtual void _resume() = 0;
};

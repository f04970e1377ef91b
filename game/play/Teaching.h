#pragma once
// The lessons a new player gets inside a level, each once per profile. On the first level 1 the
// chains wait for the first shot while a hand shows aim and release, then a tap on the shooter to
// swap; a tap on "Tap to skip" ends it. The first level with two shooters and the first ball with
// an icon get one line each in the same style.
#include <string>

#include "engine/scene/Node.h"

namespace eng::ui {
class Text;
class Layout;
}  // namespace eng::ui
class GameScene;

class Teaching : public eng::Node {
public:
    enum class Kind { FirstLevel, TwoShooters, SpecialBall };
    enum class Step { Aim, Swap, Done };
    static constexpr const char* kName = "Teaching";
    static constexpr const char* kFirstLevelKey = "tut_first_level";
    static constexpr const char* kTwoShootersKey = "tut_two_shooters";
    static constexpr const char* kSpecialBallKey = "tut_special_ball";
    static constexpr int kAimText = 710, kReleaseText = 711, kSwapText = 712, kGoText = 713, kSkipText = 714;
    static constexpr int kTwoText = 715, kSpecialText = 716;
    static constexpr float kLineSeconds = 4.0f;   // a one-line lesson stays this long
    static constexpr float kSwapSeconds = 5.0f;   // the swap step waits this long for a tap
    static constexpr float kBallClear = 4;        // the swap step's hand keeps off the balls' middles by this

    // Whether the profile still has this lesson to see.
    static bool due(Kind kind);
    static const char* keyOf(Kind kind);
    static Teaching* create(GameScene* level, Kind kind);
    bool init(GameScene* level, Kind kind);

    Kind kind() const { return kind_; }
    Step step() const { return step_; }
    // The chains stand still for the lesson (the first level's aim step).
    bool holdsChains() const { return kind_ == Kind::FirstLevel && step_ == Step::Aim; }
    void onShot();
    void onSwap();
    // A touch on the skip word ends the lesson and goes no further; true when it did.
    bool skipAt(const eng::Vec2& world);
    void finish();
    // The lesson stands still with the level under the pause overlay: its hand, ring and timers.
    void hold(bool held);

    eng::ui::Text* caption() const { return caption_; }
    eng::ui::Text* skipWord() const { return skip_; }
    eng::Node* hand() const { return hand_; }

protected:
    Teaching() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    void say(int textId);
    void showAim();
    void showSwap();
    eng::Vec2 shooterAt() const;
    eng::Vec2 swapPress() const;  // where the hand taps the shooter in the swap step
    eng::Vec2 chainAt() const;

    GameScene* level_ = nullptr;
    Kind kind_ = Kind::FirstLevel;
    Step step_ = Step::Aim;
    eng::ui::Layout* plate_ = nullptr;
    eng::ui::Text* caption_ = nullptr;
    eng::ui::Text* skip_ = nullptr;
    eng::Node* hand_ = nullptr;
    eng::Node* ring_ = nullptr;
};

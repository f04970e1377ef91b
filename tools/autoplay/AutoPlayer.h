#pragma once
// Plays one level of the running scene to its end the way a player would: exact 1/60 s frames,
// touches queued with the director as a finger would make them, and choices made only from what the
// level shows. A continue offer counts as a loss: the player never pays to go on.
#include <cstdint>
#include <functional>
#include <string>

#include "desktop/TouchScript.h"
#include "engine/base/Geometry.h"

#include "game/play/PlayState.h"

namespace eng {
class Stepper;
}
class GameScene;

struct AutoplayResult {
    bool won = false;
    PlayState end = PlayState::Created;
    long frames = 0;  // frames run from the level's first frame to its end
    int shots = 0;
    int swaps = 0;
    int score = 0;
    int mostUnderway = 0;  // the most of the player's shots seen in flight or gliding into a chain at once
    long shortestShotGap = 0;  // the fewest frames between two shots, 0 with fewer than two
    int flewOff = 0;           // the player's shots that left without joining a chain
    std::string why;  // for a level that did not end in a win
};

// How the player plays. The default is the perfect player that tells whether a level can be won;
// the other figures make a person of it, to tell how hard a level is.
struct PlayerModel {
    // The next shot waits until the last one has joined a chain or flown off the screen; otherwise
    // every shooter fires as soon as it has a ball, several shots in flight at once.
    bool oneShotAtATime = true;
    float aimErrorDegrees = 0;   // spread (one standard deviation) of a Gaussian error on the aim
    float reactionSeconds = 0;   // from a shooter ready to the finger's touch
    float reactionJitter = 0;    // spread of the reaction time (Gaussian, never below zero)
    float shotsPerSecond = 0;    // the fastest a person fires; 0 sets no bound
    bool twoPersons = false;     // with two shooters: one person each, or one for both
    std::uint32_t seed = 1;      // the player's own dice, apart from the game's

    bool perfect() const { return aimErrorDegrees <= 0 && reactionSeconds <= 0 && reactionJitter <= 0 && shotsPerSecond <= 0; }
};

class AutoPlayer {
public:
    static constexpr long kDefaultFrameLimit = 60L * 60 * 20;  // twenty minutes of play

    explicit AutoPlayer(eng::Stepper& stepper, PlayerModel model = {}) : stepper_(stepper), model_(model) {}
    // Steps until the level is won or lost or the frame limit passes.
    AutoplayResult play(GameScene* level, long frameLimit = kDefaultFrameLimit);

    // Told of every touch the player makes: its frame (from 1, the level's first), down or up, the
    // finger and the point; TouchScript::line() makes of it a line the desktop launcher replays.
    using TouchLog = std::function<void(const ScriptedTouch& touch)>;
    void setTouchLog(TouchLog log) { touchLog_ = std::move(log); }

private:
    TouchLog touchLog_;
    eng::Stepper& stepper_;
    PlayerModel model_;
};

const char* playStateName(PlayState s);

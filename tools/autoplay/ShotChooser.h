#pragma once
// Picks the next move of one shooter from what the level shows: the chains' balls (colour, place,
// which are hidden or too near the start to hit) and the shooter's two balls. It only reads the
// level; the player turns its answer into touches.
#include <unordered_map>

#include "engine/base/Geometry.h"

class Ball;
class Emitter;
class GameScene;

struct ShotPlan {
    enum class Kind { Wait, Fire, Swap };
    Kind kind = Kind::Wait;
    eng::Vec2 touch;  // where the finger goes down and up (Fire) or taps (Swap)
    float value = 0;  // how good the shot looked
};

class ShotChooser {
public:
    // Call once a frame before choosing: keeps each chain ball's last place to lead moving targets.
    void observe(const GameScene* level);
    ShotPlan choose(const GameScene* level, const Emitter* shooter, int shooterIndex) const;

    // A shot's worth for a ball of `colour` aimed straight at chain ball `index` of its line: runs of
    // three or more beat pairs, pairs beat a lone ball; 0 when the colour does not fit at all.
    // Whether a finger at `p` drives shooter `shooterIndex` and nothing else (no button, no swap).
    bool canTouch(const GameScene* level, int shooterIndex, const eng::Vec2& p) const {
        return touchable(level, nullptr, shooterIndex, p);
    }

    static float worth(const GameScene* level, int line, int index, int colour);

private:
    struct Aim {
        bool ok = false;
        eng::Vec2 touch;
        float value = 0;
        int line = -1;  // the chain the shot goes to
    };
    Aim bestFor(const GameScene* level, const Emitter* shooter, int shooterIndex, int colour) const;
    Aim emptyDirection(const GameScene* level, const Emitter* shooter, int shooterIndex) const;
    Aim anyDirection(const GameScene* level, const Emitter* shooter, int shooterIndex) const;
    bool touchOnRay(const GameScene* level, const Emitter* shooter, int shooterIndex, const eng::Vec2& from,
                    const eng::Vec2& aim, eng::Vec2& touch) const;
    bool touchable(const GameScene* level, const Emitter* shooter, int shooterIndex, const eng::Vec2& p) const;
    eng::Vec2 lead(const Ball* ball, const eng::Vec2& now, const eng::Vec2& from) const;

    std::unordered_map<const Ball*, eng::Vec2> last_, seen_;
};

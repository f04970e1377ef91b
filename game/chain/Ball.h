#pragma once
// One ball: on a chain, waiting in a shooter, or in flight. It draws itself (a rolling animation tinted
// to its colour, a shadow, the rainbow mark, an effect icon), rolls by how far it moved since the last
// frame, keeps the clock that ends its effect, and plays its own destruction.
#include "engine/scene/Node.h"
#include "game/chain/BallTypes.h"

class ColourSymbol;
class MapData;
class OverlapRect;
namespace eng {
class ArmatureAnimation;
}

class Ball : public eng::Node {
public:
    static constexpr float kEffectLife = 15.0f;   // seconds an effect lasts
    static constexpr float kEffectBlink = 13.0f;  // the icon blinks fast from here on
    static constexpr float kRim = 157.07964f;     // 50 pi: one turn of a 50-unit ball

    static Ball* create(int type, float step, int effect, bool animateIcon);
    bool init(int type, float step, int effect, bool animateIcon);
    // Hands the recolour rule the texels of every frame a ball recolours (the roll's frames and the
    // shadow), so that the sheet may drop its pixel copy once uploaded: every later tint is made
    // from these. True when all are kept and the sheet may drop its pixels.
    static bool keepRecolourSources();

    // --- colour --------------------------------------------------------------
    void setType(int type);
    void changeType(int type);
    int getType() const { return type; }
    // The colour's symbol over the ball while the player has symbols on; in a corner when an
    // effect icon takes the middle.
    void updateSymbol();

    // --- effect ----------------------------------------------------------------
    void setEffectType(int effect, bool restartClock);
    void addEffectSp();
    void updateEffectTime(float dt);
    int getEffect() const { return effect; }

    // --- place on the parent chain's path -----------------------------------------
    void setStep(int s, bool place);
    // The same with the path given, for the chain's own moves.
    void setStepOn(const MapData* map, int s, bool place);
    int getStep() const { return step; }

    // --- rolling ---------------------------------------------------------------------
    void setSpecialRoll(bool on);
    void updataRoll(float dt);
    void rollFront(float speedScale);
    void rollBack(float speedScale);
    void pauseRoll();
    // Frame a reversed movement starts on so the turn continues from the same picture.
    static int mirroredFrame(int current, int rawDuration);

    // --- destruction -------------------------------------------------------------
    void crush(bool scorePopup, bool particles, eng::Node* host = nullptr);

    Ball* setOverLay(OverlapRect* overlap) {
        overLay = overlap;
        return this;
    }

    // Members, named as the game has always named them.
    eng::Node* rollBody = nullptr;      // frame animation "roll", child z 1
    eng::Node* shadow = nullptr;        // "shadow.png", child z 0
    eng::Node* rainbowMark = nullptr;   // "caiqiu.png" while the type is 8
    eng::Node* effectIcon = nullptr;    // icon of the effect, child z 100
    eng::Node* effectAnim = nullptr;    // "specialeffect" glow while an effect lasts
    ColourSymbol* colourSymbol = nullptr;  // the colour's shape, child z 90, while symbols are on
    bool animateIcon = false;
    int type = 0;
    int effect = EFFECT_NONE;
    int step = 0;
    int lastStep = 0;
    bool specialRoll = false;
    float effectTime = 0;
    bool iconBlinking = false;
    bool crushing = false;
    OverlapRect* overLay = nullptr;

protected:
    Ball() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    void playRoll(const std::string& movement, float speedScale);

    eng::ArmatureAnimation* rollPlayer_ = nullptr;  // rollBody's movement player, kept for the per-frame roll
};

#pragma once
// One shooter: a small layout that turns about its pivot, holds the ball fired next ("cur") and the
// one after it ("next"), swaps them on a tap, and while the aim-line effect lasts shows a guide line
// to where a shot would meet a chain. New balls come from the level layer.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace eng {
class Sprite;
namespace ui {
class Widget;
}
}  // namespace eng

class Ball;
class ColourSymbol;
class GameScene;

class Emitter : public eng::Layer {
public:
    static constexpr float kPressedScale = 0.99f;
    static constexpr float kReleasedScale = 0.89f;
    static constexpr float kMoveInTime = 0.2f;   // next ball into the current slot
    static constexpr float kSwapBackTime = 0.1f;  // current ball back to the next slot
    static constexpr float kNextScale = 0.72f;    // the next ball beside the current one
    static constexpr float kSublineReach = 1280.0f;
    static constexpr float kBallRadius = 25.0f;

    static Emitter* create(const eng::Vec2& position);
    bool init(const eng::Vec2& position);

    Ball* getBall(bool instant);
    void swapBall();
    // The tap area's handler: acts on release.
    void clickLayerTouch(eng::Ref* sender, int eventType);
    void swapCallBack(Ball* ball);
    void ballMoveCallback();

    eng::Vec2 getEmitterWorldPos() const;
    void rotationEmitter(float degrees);
    float getEmitterRotation() const;
    void setEmitterDirection(const eng::Vec2& unit) { direction = unit; }
    const eng::Vec2& getEmitterDirection() const { return direction; }
    void prepareShoot();
    void endShoot();
    void resetEmitter();
    void changeCurBall(int colour);
    void chagerNextBall(int colour);
    void setCanSwap(bool can) { canSwap = can; }

    void addSubline();
    void removeSubline();
    void updataSubLine();
    void setSublineLenght(float length, const eng::Vec2& point);
    void resetSubLineLenght();
    // The aim mark carries the current ball's colour symbol while symbols are on.
    void updateMarkSymbol();

    // Members, named as the game has always named them.
    eng::Node* root = nullptr;
    eng::Node* pivot = nullptr;
    eng::Node* body = nullptr;
    eng::Node* curSlot = nullptr;   // layout node "cur"
    eng::Node* nextSlot = nullptr;  // layout node "next"
    eng::ui::Widget* tapArea = nullptr;  // layout node "touch"
    eng::RefPtr<Ball> curBall;
    eng::RefPtr<Ball> nextBall;
    eng::Sprite* aimLine = nullptr;
    eng::Sprite* aimMark = nullptr;
    ColourSymbol* markSymbol = nullptr;  // child of aimMark
    eng::Vec2 direction{0, 1};
    bool moving = false;
    bool curArrived = false;
    bool nextArrived = false;
    bool swapping = false;
    bool canSwap = false;

protected:
    Emitter() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    static GameScene* level();
    // Where `slot`'s origin lies in the space of `from` (both are children of root).
    eng::Vec2 slotTargetIn(const eng::Node* slot, const eng::Node* from) const;
    void putInSlot(Ball* ball, eng::Node* slot);
    void placeMarkAtLineEnd();
};

#pragma once
// The slot machine that pays a level's first win: three reels of digits, one spin stops them on the
// prize drawn before they turn, collect (or double it with a rewarded video), a coin rain, and then
// the win dialog.
#include <array>

#include "engine/ui/Widget.h"

namespace eng::ui {
class Text;
}
#include "game/host/ScreenNavigation.h"
#include "game/popup/PopupFrame.h"

namespace eng {
class Sprite;
}

class SlotDialog : public eng::ui::Widget, public Closable, public VideoSlotReward {
public:
    // The value on each face, by face tag.
    static constexpr std::array<int, 10> kFaceValues{7, 6, 5, 4, 3, 2, 1, 0, 9, 8};
    static constexpr float kFirstStopAfter = 1.5f;  // seconds of spinning before stops are counted
    static constexpr float kStopGap = 0.8f;         // seconds between two reels' stops
    static constexpr int kPrizeText = 72;           // "%d gold", under the stopped reels
    static constexpr int kDoubledText = 720;        // "Doubled! %d gold", after a watched video
    static constexpr int kDoubleTicks = 20;         // the doubling counts up in this many ticks
    static constexpr float kDoubleTick = 0.05f;
    static constexpr float kDoubledHold = 0.8f;     // the doubled prize stays this long before the coins
    static constexpr float kStopTime = 3.5f;        // the last stretch of a stopping reel

    static SlotDialog* create(int prize, int levelId, int score, int exp, int gold);
    bool init(int prize, int levelId, int score, int exp, int gold);

    void spinTouch(eng::Ref* sender, TouchEventType type);
    void videobtnListener(eng::Ref* sender, TouchEventType type);
    void videofinish() override;
    void update(float dt) override;
    void slotStopCallFun(eng::Node* reel);
    void scheduleSlotAni(eng::Node* node);
    void addColletEffect();
    void animationClose() override;

    // The digit reel 1, 2 or 3 shows for the prize: hundreds (9 from 1000 on), tens, units.
    int getNum(int reel) const;
    // The tag of the face that carries value.
    static int getItemTagBuyNum(int value);

    int getPrize() const { return prize_; }
    bool isSpinning() const { return spinning_; }
    bool isCollectReady() const { return collectReady_; }
    // The prize in words under the stopped reels; null before they stop.
    eng::ui::Text* prizeWords() const { return prizeWords_; }
    bool isCollected() const { return collected_; }
    int getReelsToStop() const { return reelsToStop_; }
    // Reel 1..3 (its window's child).
    eng::Node* getReel(int i) const { return (i >= 1 && i <= 3) ? reels_[i - 1] : nullptr; }
    // The value of the face whose centre is nearest the middle of window i.
    int shownValue(int i) const;
    int getLightIndex() const { return lightIndex_; }
    eng::Node* layoutRoot() const { return frame_.root; }

protected:
    SlotDialog() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    void showPrizeWords(int textId, int gold);
    eng::ui::Text* prizeWords_ = nullptr;
    int shownPrize_ = 0;
    void wrapFaces(eng::Node* reel);
    void finish();
    PopupFrame frame_;
    int prize_ = 0, levelId_ = 0, score_ = 0, exp_ = 0, gold_ = 0;
    eng::Sprite* light_ = nullptr;
    int lightIndex_ = 1;
    std::array<eng::Node*, 3> reels_{};
    std::array<eng::Node*, 3> windows_{};
    eng::ui::Widget* spinButton_ = nullptr;
    eng::ui::Widget* videoButton_ = nullptr;
    bool spinning_ = false, collectReady_ = false, collected_ = false;
    int reelsToStop_ = 3;
    float sinceSpin_ = 0, sinceStop_ = 0;
};

#pragma once
// The gift boxes a rewarded video pays for: three boxes drop in, the player picks one, it opens on
// one extra life or some gold, and collecting flies it to the home screen's header (or rains coins
// over a level).
#include <functional>

#include "engine/ui/Widget.h"
#include "game/popup/PopupFrame.h"

class GiftDialog : public eng::ui::Widget, public Closable {
public:
    // The boxes and the prize fill the panel: the boxes larger than their pictures, the chosen one
    // opened a little below the middle, the prize above it.
    static constexpr float kBoxScale = 1.3f;
    static constexpr float kRewardScale = 1.4f;
    static constexpr float kOpenLift = -40.0f;
    struct Reward {
        int type = 0;    // 1 a life, 2 or 3 gold
        int amount = 0;  // 1 life; gold 51..99 (type 2) or 101..150 (type 3)
    };
    // Draws the reward from the shared random engine.
    static Reward drawReward();

    static GiftDialog* create();
    bool init() override;

    void showCallFun(eng::Node* node);
    void startRandomBox();
    void randomBoxCompelte(eng::Node* box);
    void boxTouch(eng::Ref* sender, TouchEventType type);
    void boxOpen(eng::Node* box);
    void btngetTouch(eng::Ref* sender, TouchEventType type);
    void animationClose() override;

    bool isBoxesReady() const { return boxesReady_; }
    const Reward& getReward() const { return reward_; }
    int getChosenBox() const { return chosen_; }  // 1..3, 0 before a choice
    bool isCollected() const { return collected_; }
    eng::Node* layoutRoot() const { return frame_.root; }

protected:
    GiftDialog() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    eng::ui::Widget* box(int i) const;
    PopupFrame frame_;
    bool boxesReady_ = false;
    int chosen_ = 0;
    bool collected_ = false;
    Reward reward_;
};

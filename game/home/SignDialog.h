#pragma once
// The daily sign-in: seven tiles of a cycle of consecutive days, the days already taken ticked,
// the days to come dimmed, and today's gold to take once.
#include <array>

#include "engine/ui/Widget.h"
#include "game/popup/PopupFrame.h"

namespace eng::ui {
class Widget;
}

class SignDialog : public eng::ui::Widget, public Closable {
public:
    static constexpr int kDays = 7;
    static constexpr std::array<int, kDays> kRewards{100, 200, 250, 300, 350, 400, 500};
    static constexpr int kDayTextBase = 80;   // language text 81 names day 1
    static constexpr int kTitleText = 510;
    static constexpr int kCollectText = 10;   // today's button

    static SignDialog* create(int day);
    bool init(int day);

    void getTouch(eng::Ref* sender, TouchEventType type);
    void getCallFun(eng::Node* node);
    void animationClose() override;
    void animationCloseFun(eng::Node* node);

    int getDay() const { return day_; }
    static int rewardOf(int day) { return day >= 1 && day <= kDays ? kRewards[day - 1] : 0; }
    // The tile of day i (1...7), a child of "panel" with tag i.
    eng::ui::Widget* tile(int i) const;
    eng::Node* layoutRoot() const { return frame_.root; }

protected:
    SignDialog() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    void fillTile(eng::ui::Widget* tile, int i);

    PopupFrame frame_;
    eng::ui::Widget* panel_ = nullptr;
    int day_ = 1;
    bool taken_ = false;
    float dayFontSize_ = 22;
    eng::Vec2 dayPosition_;
};

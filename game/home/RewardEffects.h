#pragma once
// What the reward popups share: the number format of the achievements, the coin rain, and the
// home screen's header when the popup sits over it (during level play there is none).
#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

// "%d" with a "," before every group of three digits from the right: 1234567 reads 1,234,567.
std::string formatWithCommas(int n);

namespace rewards {

// The coin rain "jinbidiaoluo" playing "Animation1" once on the running scene at (window width / 2
// - 50, window height), at local z-order z. When its movement completes the armature removes
// itself and then done runs. Without the animation, done runs on the next frame, so whatever
// follows the rain still comes. Returns the armature, or null.
eng::Node* playCoinRain(int z, std::function<void()> done = {});

// True when the running scene holds the home screen.
bool isOverHome();
// True when the running scene holds a level.
bool isOverLevel();
// The home screen's refreshers and fly-ins; each does nothing when it is not there.
void refreshHomeGold();
void refreshHomeAchTip();
void refreshHomeVideo();
void flyGoldToHome(const eng::Vec2& from, int amount);
void flyLoveToHome(const eng::Vec2& from, int count);

// Text helpers of the reward layouts.
void setLabel(eng::Node* label, const std::string& text);

}  // namespace rewards

#pragma once
// The frame every popup shares: a modal mask over the whole window, the layout root at the window
// centre with its panel picture, the opening animation, and the closing drop that removes the popup.
#include <functional>

#include "engine/base/Geometry.h"

#include "game/popup/PopupStyle.h"

namespace eng {
class Node;
namespace ui {
class Layout;
class Widget;
}  // namespace ui
}  // namespace eng

// A popup the back-key handlers can close.
class Closable {
public:
    virtual ~Closable() = default;
    virtual void animationClose() = 0;
};

class PopupFrame {
public:
    // Builds the mask and the layout under owner and starts the opening; opened runs at its end
    // (at once for popups without an opening). False, with a log line, when the layout is missing.
    bool open(eng::Node* owner, const PopupStyle& style, std::function<void()> opened = {});
    // The two halves of open: the tree alone, nothing moving, so that a popup can be built ahead of
    // the moment it shows; then, when it shows, the opening from the window's centre of that moment.
    bool build(eng::Node* owner, const PopupStyle& style);
    void startOpening(std::function<void()> opened = {});
    // The closing drop; then owner leaves its parent. A second call restarts nothing.
    void close();
    bool isClosing() const { return closing_; }
    // The window changed shape: the dialog moves with the window's centre (the mask refits itself).
    void recentre();

    // Called for a touch released on the mask of a popup whose mask closes it.
    std::function<void()> onMaskReleased;

    eng::Node* owner = nullptr;
    eng::Node* root = nullptr;            // the layout root
    eng::ui::Layout* mask = nullptr;
    eng::ui::Widget* panel = nullptr;     // "back", or "bg"
    const PopupStyle* style = nullptr;

private:
    bool closing_ = false;
    eng::Vec2 centre_;  // the window centre the dialog stands on
};

// Looks a widget up by name anywhere under root.
eng::ui::Widget* seek(eng::Node* root, const char* name);

#pragma once
// A panel over the whole window, the bars beside a letterboxed scene included, that stays so when the
// window changes size: the dark veil under a dialog, a screen laid over everything.
#include <functional>

#include "engine/ui/Layout.h"

namespace eng::ui {

class WindowCover : public Layout {
public:
    static WindowCover* create();

    // Sets position and size in the parent's space to the window's (the parent neither scaled nor
    // turned). Called when it enters the tree and on every resize; a cover added before its parent
    // is placed is fitted again on entering.
    void fitToWindow();
    void onEnter() override;
    void onViewResized() override;
    // Runs after each refit on a resize, for what is placed against the window (a dialog's centre).
    std::function<void()> onWindowResized;

    std::string getDescription() const override { return "WindowCover"; }

protected:
    WindowCover() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&...);
};

}  // namespace eng::ui

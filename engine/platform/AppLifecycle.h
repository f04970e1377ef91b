#pragma once
// Turns the host's window and system events into one background and one foreground call each:
// losing focus and being minimised together are a single trip to the background, and coming back
// is reported only after a trip away.
#include "engine/platform/ApplicationDelegate.h"

namespace eng {

class AppLifecycle {
public:
    // The delegate is not owned; without one, the engine's own part is done: the frame loop stops
    // and the music pauses in the background, and both come back in the foreground.
    explicit AppLifecycle(ApplicationDelegate* delegate = nullptr) : delegate_(delegate) {}
    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }

    bool launch();
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

private:
    ApplicationDelegate* delegate_;
    bool background_ = false;
};

}  // namespace eng

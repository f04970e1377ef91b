#pragma once
// The game's answers to the application's launch and to its trips to the background and back.
// The host creates the view (a window on the desktop) before it calls the launch.
#include "engine/platform/ApplicationDelegate.h"

class AppDelegate : public eng::ApplicationDelegate {
public:
    // The sheet key, the frame interval, the design resolution for the view's frame, then the
    // loading screen as the first scene.
    bool applicationDidFinishLaunching() override;
    // Stops the frames; a level in rolling play pauses and shows its pause overlay once the frames
    // run again; the music pauses.
    void applicationDidEnterBackground() override;
    // Starts the frames, refreshes the video buttons of the home screen and the fail overlay,
    // resumes the music.
    void applicationWillEnterForeground() override;
};

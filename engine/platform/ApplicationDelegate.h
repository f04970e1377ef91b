#pragma once
// What the game answers when the application starts, goes to the background (focus lost,
// minimised, a phone call) and comes back. The host calls it through AppLifecycle.
namespace eng {

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // Once, when the engine is ready: configure the view and run the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace eng

#pragma once
// The game's side of the host bridge: the static calls every screen makes into the host, and the
// native entries the host answers with. The home screen (which carries this name in the running
// scene) joins these statics when it is built; until then this class holds only them.
#include <string>

class HostBridge;
class ScreenFactory;

class LoginScene {
public:
    // The host the calls go to (not owned); without one, each call logs a line and yields
    // false, 0 or an empty text.
    static void setHost(HostBridge* host);
    static HostBridge* getHost();
    // Makes the screens the entries lead to (not owned).
    static void setScreenFactory(ScreenFactory* factory);
    static ScreenFactory* getScreenFactory();

    // --- calls into the host -------------------------------------------------
    static std::string getChannel();
    static std::string getCurrentCountry();
    static bool isVideoLoaded();
    static void loadVideoLoaded();
    static void showVideoAdv();
    static void showlog(const std::string& text);
    static void showEnterfullAdv();
    // Fades the running scene out over 0.1 s, then asks the host for a possible interstitial.
    // Targets: 1 home screen, 2 level select, 3 level id.
    static void showCountfullAdv(int target, int id);
    static void showExitAdv();
    static void showAppWall();
    static int getAppWallNum();
    static void commitScore(int totalScore);
    static void commitSectionLevel(int passedLevels);
    static void commitExp(int totalExp);
    static void showAllRank();

    // --- native entries, main thread only --------------------------------------
    // Every change of screen goes through here.
    static void AdvShowCompelete(int target, int id, bool shown);
    static void RewardedVideoAdvLoaded();
    static void RewardedVideoComplete();

    // Called by the main loop once per frame: steps the host, then delivers what it posted.
    static void deliverHostEntries(float dt);

private:
    static HostBridge* host_;
    static ScreenFactory* screens_;
};

// The host's calls about its own dialogs over a level.
class GameBridge {
public:
    static void continueGame();
    static void nextGame();
    static void reStartGame();
    static void backHomePage();
    static void dialogdismiss();
};

#pragma once
// The home screen, and the game's side of the host bridge: the static calls every screen makes
// into the host and the native entries the host answers with.
//
// One class with two homes. It is declared here, at the bottom of the game, with engine types and
// the small views of this folder only, so that every screen and popup can reach the statics and
// the home screen's public refreshers. The statics are defined here in game/host; the home screen
// itself (its layout, header, lives refill, bottom bar, fly-ins, sign-in) is defined in
// game/home/LoginScene*.cpp, which alone may build it.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/host/HomeViews.h"
#include "game/host/ScreenNavigation.h"

namespace eng {
class EventListenerKeyboard;
class Scene;
namespace ui {
class Text;
}  // namespace ui
}  // namespace eng

class HostBridge;

class LoginScene : public eng::Layer, public HeaderView, public VideoStatusView, public LivesClock {
public:
    static constexpr int kLoveSeconds = 720;         // one life per this many seconds
    static constexpr float kTickInterval = 1.0f;
    static constexpr int kBarHeight = 102;
    static constexpr int kWideBar = 693;             // four buttons
    static constexpr int kNarrowBar = 520;           // two or three
    static constexpr int kFullLivesText = 4;         // language text shown instead of the countdown
    static constexpr int kStartText = 501, kHelpText = 502, kSettingsText = 503;  // the menu's titles
    static constexpr const char* kAccumulatorKey = "cur_refresh_time";
    static constexpr const char* kLastTickKey = "last_refresh_time";

    // ===== the home screen (game/home) ===========================================
    // A new scene holding one new home screen; only the navigation makes it.
    static eng::Scene* createScene();
    static LoginScene* create();
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // The window changed shape: the screen is laid out again for it (LoginSceneWindow.cpp).
    void onViewResized() override;

    // Refreshers the popups and the host bridge call.
    void updataGold() override;
    void updataLove() override;
    void updataExpLevel();
    void updataAchTip();
    void updataVideoStatu() override;

    // Fly-ins to the header; from is in window coordinates.
    void showGoldEffect(const eng::Vec2& from, int amount);
    void showLoveEffect(const eng::Vec2& from, int count);
    eng::Vec2 getGoldPos() const;
    eng::Vec2 getLovePos() const;
    // The coin values of a fly-in of amount: five values that add up to it.
    static void goldCoinValues(int amount, int out[5]);

    // App wall: shown only when the host's channel is the one the build names.
    static const char* appWallChannel();
    void initAppWall();
    void addAppWallAniamtion();
    void setAppNum(int n);
    void changeAppText();
    int getAppNum() const { return appNum_; }

    // Lives.
    void initLove();
    void scheduleUpdataTime(float dt);
    void tickLives(float dt) override { scheduleUpdataTime(dt); }
    int getRefreshAccumulator() const { return refreshTime_; }
    // The countdown text for r seconds left: " mm:ss".
    static std::string loveTimeText(int secondsLeft);

    // Entry.
    void advShowCallFun();
    void initSign();

    // Buttons and keys.
    void startButtonDown(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void helpButtonDown(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void settingButtonDown(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void achButtonDown(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void rankButtonDown(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void videoButtonDown(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void appwallButtonDown(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void addloveButtonDown(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onKeyReleased(int keyCode);

    eng::ui::Widget* getBack() const { return back_; }

    // ===== the host bridge (game/host) ============================================
    // The host the calls go to (not owned); without one, each call logs a line and yields
    // false, 0 or an empty text.
    static void setHost(HostBridge* host);
    static HostBridge* getHost();
    // Makes the screens the entries lead to (not owned).
    static void setScreenFactory(ScreenFactory* factory);
    static ScreenFactory* getScreenFactory();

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

    // Native entries, main thread only. Every change of screen goes through here.
    static void AdvShowCompelete(int target, int id, bool shown);
    static void RewardedVideoAdvLoaded();
    static void RewardedVideoComplete();

    // Called by the main loop once per frame: steps the host, then delivers what it posted.
    static void deliverHostEntries(float dt);

protected:
    LoginScene() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    void wireButtons();
    void placeHeader();
    void layoutBar(bool videoReady);
    void submitRanks();
    void flyCoin(const eng::Vec2& from, int value, int index);
    void flyHeart(const eng::Vec2& from, int index);
    void showLoveTime(const std::string& text);

    eng::ui::Widget* back_ = nullptr;
    eng::ui::Widget* bar_ = nullptr;         // "buttom"
    eng::ui::Widget* appButton_ = nullptr;   // "btn_app"
    eng::ui::Widget* appBadge_ = nullptr;    // its "red"
    eng::ui::Widget* achDot_ = nullptr;      // "btn_achieve" -> "red"
    eng::ui::Widget* head_ = nullptr;
    eng::ui::Widget* goldIcon_ = nullptr;
    eng::ui::Widget* loveIcon_ = nullptr;
    eng::ui::Text* moneyText_ = nullptr;
    eng::ui::Text* loveText_ = nullptr;
    eng::ui::Text* timeText_ = nullptr;
    eng::EventListenerKeyboard* keyListener_ = nullptr;
    int appNum_ = 0;
    int refreshTime_ = 0;
    bool entered_ = false;   // the entry (app wall, sign-in) has run
    bool covered_ = false;   // another scene was over this one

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

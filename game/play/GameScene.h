#pragma once
// The layer one level is played in. It builds the play field, one chain per path file and one or two
// shooters from the level's record, waits for every chain to agree before it changes state, and owns
// what spans chains: shots in flight, score and combos, the supply of effect balls and their effects.
// The chains reach it as the running scene's child "GameScene".
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/chain/GameSceneLink.h"
#include "game/chain/RandPicker.h"
#include "game/chain/ShootBall.h"
#include "game/host/ScreenNavigation.h"
#include "game/play/PlayState.h"

namespace eng {
class EventListenerKeyboard;
class EventListenerTouchAllAtOnce;
class Scene;
class Touch;
namespace ui {
class Button;
class ImageView;
class LoadingBar;
class TextAtlas;
class Widget;
}  // namespace ui
}  // namespace eng

struct csvSection_s;
class Ball;
class Emitter;
class GameLine;
class Teaching;
class WinDialog;

class GameScene : public eng::Layer, public GameSceneLink, public ResumableLevel {
public:
    static constexpr float kShotSpeed = 2000.0f;     // points per second
    static constexpr float kComboWindow = 1.2f;      // seconds between bursts that still chain
    static constexpr float kScoreTick = 0.04f;       // the shown score's count-up interval
    static constexpr float kStrikeTick = 0.2f;       // one steel ball per tick
    static constexpr float kHourglassStop = 5.0f;    // seconds the chains stand still
    static constexpr float kSublineTime = 10.0f;     // seconds the aim line shows
    static constexpr int kHourglassWaitTag = 777;
    static constexpr float kLevelTitleWidth = 32.0f;  // the word left of the level's number, at most
    static constexpr float kComboWordWidth = 160.0f;  // the word on the combo badge, at most
    // The combo badge rests at this scale after popping to kComboBadgePeak, and stays kComboBadgeHold s.
    static constexpr float kComboBadgeScale = 0.75f;
    static constexpr float kComboBadgePeak = 0.95f;
    static constexpr float kComboBadgeHold = 0.9f;

    // A scene holding a new level layer as its only child; null when the level cannot be built.
    static eng::Scene* createScene(int levelId);
    static GameScene* create(int levelId);
    bool init(int levelId);
    // The level was chosen and is made shortly: its pictures start decoding.
    static void prepareLevel(int levelId);

    void createLine(const std::string& layoutFile);
    void prepare();
    void start();
    void startRotationEmitter(float dt);
    void update(float dt) override;

    // --- what the chains report ------------------------------------------------------
    void addEffectBall() override;
    void addBallNum(int n) override;
    void notifyPrepareEndState() override;
    void notifyRollingState() override;
    bool isCanResurrect() override { return canResurrect; }
    void _pause() override;
    void _resume() override;
    void notifyResurrection() override;
    void notifyFailState() override;
    void notifyFailEndState() override;
    void notifyWinWaitState() override;
    void notifyWinEndState() override;
    void addScore(int points) override;
    void addCombo(const eng::Vec2& position) override;
    void changeEmitterBallType() override;
    void addSpecailShootBall(int effect) override;
    void pauseroll() override;
    void strikeEffect() override;
    void subLineEffect() override;
    void burst(Ball* ball) override;
    eng::Node* getPlayField() override;

    // --- queries ------------------------------------------------------------------------
    int getBallSize() const;
    bool isAllBallCreate() const;
    bool isNeedAssignShootBall() const { return isAllBallCreate(); }
    bool canShoot() const;
    std::vector<int> getTypes() const;
    // The colour of the front ball of the chain nearest its end; 0 with no ball on any chain.
    int getFrontColour() const;
    Ball* getRandomEmitterBall();
    eng::Vec2 getNearPos(const eng::Vec2& from, const eng::Vec2& to) const;
    void HideGameLine();
    void setCanResurrect(bool can) { canResurrect = can; }
    const csvSection_s* getRecord() const { return record_; }

    // --- touches and shots ----------------------------------------------------------------
    void onTouchsBegan(const std::vector<eng::Touch*>& touches);
    void onTouchsMoved(const std::vector<eng::Touch*>& touches);
    void onTouchsEnded(const std::vector<eng::Touch*>& touches);
    int getEmitterIndex(const eng::Vec2& location) const;
    Emitter* getEmitterById(int id) const;
    Ball* getEmitterBall(Emitter* shooter);
    void shootBall(const eng::Vec2& target, Emitter* shooter);
    void updataShootBall(float dt);
    void clearShootBall();

    // --- score, combos and effects ------------------------------------------------------------
    void initRand();
    void scheduleScore(float dt);
    void updataScroe();
    void addComboxEffect(int n, const eng::Vec2& position);
    // The badge as it opens, built with the level: a combo copies it and sets its count.
    eng::Node* comboBadgeModel() const { return comboBadgeModel_.get(); }
    void updataSpecailList(float dt);
    void resumeroll();
    void autoShoot(float dt);
    void showSubline(float dt);

    // --- the end of the level, pause and backdrops (GameSceneEnd.cpp, GameSceneBackdrop.cpp) ---
    static constexpr int kRewindTag = 888;
    static constexpr float kRewindTick = 0.02f;
    static constexpr int kRewindTicks = 60;   // the rewind stops after the tick that passes this
    static constexpr int kRewindSteps = 10;   // path steps every chain goes back per tick
    void resurrectGame();
    void win();
    void fail();
    // The win dialog is built ahead in play, a piece every kWinBuildGap s once the chains have pushed
    // for kWinBuildStart s, and kept out of the scene: the win only fills it in and shows it.
    static constexpr float kWinBuildStart = 1.0f;
    static constexpr float kWinBuildGap = 0.25f;
    WinDialog* readyWinDialog() const { return winDialog_.get(); }
    // The dialog built ahead, finished now if it is not yet; it leaves the level's keeping. Null when
    // none was begun (the win then builds one itself) or it cannot be built.
    WinDialog* takeWinDialog();
    // The slot machine's bonus for a first win, 10 to 150 (100 to 150 after four below 100 in a
    // row), and its mark in the profile's below-100 counter.
    static int drawSlotBonus();
    int getRewardExp(int gain) const;
    int getRewardGold(int gain) const;
    void pauseTouchDowm(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onKeyPressed(int keyCode);
    void onKeyReleased(int keyCode);
    void openPauseLayer();

    // --- keyboard play on a desktop (GameSceneKeys.cpp) -----------------------------------------
    // Arrows or A/D turn the shooter nearest the mouse (Tab picks another until the mouse moves),
    // Space fires and S swaps it through the same calls as a finger, P pauses. Off with the
    // profile's keyboard option.
    static constexpr float kKeyTurnSpeed = 120.0f;  // degrees a second while an aim key is held
    static constexpr float kKeyReach = 600.0f;      // how far ahead the keys' aim point lies
    bool onPlayKeyPressed(int keyCode);
    bool onPlayKeyReleased(int keyCode);
    Emitter* keyShooter() const;
    void keyAim(float dt);
    int keyTurn = 0;           // -1 while a left key is held, +1 right
    int keyPicked = -1;        // the shooter Tab picked, -1 for the one nearest the mouse
    eng::Vec2 keyPickedAt;     // where the mouse was when Tab picked
    void buildBackdrop();
    void updateBackdrop(float dt);
    // Behind the pause overlay the snow and bubbles fall on in coarse steps, and the frame
    // animations (rolling balls, the shooter's ball, glows) stand still: each of their frames would
    // redraw the whole level.
    void quietBackdrop(bool quiet);
    std::vector<eng::RefPtr<eng::Node>> quietened_;
    static constexpr float kQuietBackdropStep = 1.0f;
    eng::Node* getRewindClock() const { return rewindClock_; }

    // Lessons for a new player (Teaching): the game's screens turn them on; a level opened directly
    // (the launcher, the automatic player, most tests) plays without them.
    bool lessonsOn = false;
    Teaching* teaching() const;
    void startLessons();
    // The first ball with an icon on a chain gets its line; a no-op while none is on a chain.
    void lessonSpecialBall();
    bool hasIconBallOnChains() const;

    // Members, named as the game has always named them.
    int levelId = 0;
    int emitterSplit = 0;
    int retrySteps = 0;  // the help this try gets after fails in a row (RetryHelp.h); 0 for none
    std::vector<Emitter*> emitters;   // children of playField
    std::vector<GameLine*> lines;     // children of overlay
    eng::ui::Widget* overlay = nullptr;
    eng::ui::ImageView* playField = nullptr;
    eng::ui::TextAtlas* scoreText = nullptr;
    eng::ui::TextAtlas* levelText = nullptr;
    eng::ui::LoadingBar* progressBar = nullptr;
    eng::ui::Button* pauseButton = nullptr;
    PlayState playState = PlayState::Created;
    bool paused = false;

    std::vector<Shoot_ball> shotBalls;
    float shotSpeed = kShotSpeed;

    int score = 0;
    int shownScore = 0;
    int comboCount = 0;
    float comboTimer = 0;
    int specialCount = 0;
    int specialsGiven = 0;
    bool specialPending = false;
    int totalBalls = 0;
    int ballsDealt = 0;
    int ballsPerSpecial = 0;
    std::deque<int> specialQueue;
    bool strikeActive = false;
    int strikeShots = 0;
    float sublineTimer = 0;
    bool hourglassActive = false;
    std::unique_ptr<rand_range> specialGate;
    std::unique_ptr<rand_range> rainbowGate;
    std::unique_ptr<rand_rer> colourPicker;

    bool canResurrect = true;
    int rewindTicks = 0;
    float backdropTimer = 0;
    float backdropInterval = 1;

protected:
    GameScene() = default;
    ~GameScene() override;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    eng::RefPtr<eng::Node> comboBadgeModel_;
    eng::RefPtr<WinDialog> winDialog_;
    float winBuildClock_ = 0;
    bool winBuildStopped_ = false;
    void buildWinDialogAhead(float dt);
    void buildComboBadgeModel();
    bool buildPlayField();
    bool buildShooters();
    void placeHud();
    void aimEmitter(Emitter* shooter, const eng::Vec2& location);
    void startJob(const std::string& key, float interval, void (GameScene::*job)(float));
    void stopJob(const std::string& key);
    void shakeView();
    void showHourglass();
    void refuse(const std::string& why) const;
    void reportEnd(const char* what) const;
    void initEnd();
    void openContinueOffer();

    const csvSection_s* record_ = nullptr;
    eng::EventListenerTouchAllAtOnce* touchListener_ = nullptr;
    eng::EventListenerKeyboard* keyListener_ = nullptr;
    eng::Node* rewindClock_ = nullptr;
    eng::Node* backdrop_ = nullptr;     // the play field's effects beneath the track  // runs the rewind while the level layer is paused
    std::vector<eng::RefPtr<eng::Node>> heldShots_;  // balls in flight held by _pause
    unsigned flightEpoch_ = 0;  // changes when the flight list is cleared under a running flight step
};

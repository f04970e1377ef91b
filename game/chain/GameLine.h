#pragma once
// One chain of balls on one path: deals its balls at step 0, pushes them toward the end, takes shots,
// matches and closes gaps, and reports its milestones to the level layer.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "game/chain/Ball.h"
#include "game/chain/RandPicker.h"
#include "game/chain/ShootBall.h"

class MapData;
class OverlapRect;
class GameSceneLink;

class GameLine : public eng::Node {
public:
    enum insert_type { INSERT_FRONT = 0, INSERT_BACK = 1 };

    struct Collision_ball {
        eng::RefPtr<Ball> shot;
        eng::RefPtr<Ball> neighbour;
        int push = 0;  // 1: neighbour moves with the balls in front of it; 0: with those behind
    };
    struct Attract_ball {
        eng::RefPtr<Ball> ball;
        float fraction = 0;
        int id = 0;  // tells entries of one ball apart while the closing job walks them
    };
    struct Rollback_ball {
        eng::RefPtr<Ball> ball;
        int progress = 0;
        int target = 50;
        float fraction = 0;
    };

    // The level's colour-run data: weight i is the chance of a run of i balls.
    struct RunTable {
        std::array<std::uint32_t, 10> weights{};
        int colorCount = 0;
    };

    static constexpr int kSpacing = 25;
    // A shorter path is lost as it starts (one step: at frame 64): shorter than the danger warning's
    // own last stretch, ten balls.
    static constexpr int kMinSteps = 10 * kSpacing;
    static constexpr float kRollInTop = 700.0f;

    // The level record of levelId supplies the run table.
    static GameLine* create(const std::string& pathFile, int levelId, int ballCount, int rollInCount,
                            float speed);
    bool initWithFile(const std::string& pathFile, int levelId, int ballCount, int rollInCount,
                      float speed);
    // The same with the run table given instead of looked up.
    static GameLine* createWithTable(const std::string& pathFile, int levelId, int ballCount,
                                     int rollInCount, float speed, const RunTable& table);
    bool initWithFile(const std::string& pathFile, int levelId, int ballCount, int rollInCount,
                      float speed, const RunTable& table);
    // The run table of a level's record; false (with a log line) when there is no record.
    static bool lookupRunTable(int levelId, RunTable& table);
    // A chain on a path already loaded, with its run table given (tools, tests, benchmarks).
    static GameLine* createWithPath(MapData* map, int levelId, int ballCount, int rollInCount,
                                    float speed, const RunTable& table);
    bool initWithPath(MapData* map, int levelId, int ballCount, int rollInCount, float speed,
                      const RunTable& table);
    // Refuses level data the chain cannot run on; logs one line naming the fault.
    static bool checkLevelData(int levelId, int rollInCount, const RunTable& table);

    bool createMapdataXml(const std::string& pathFile);
    bool createMapdataBinary(const std::string& pathFile);

    // --- path -------------------------------------------------------------------
    int isInOverlap(int step) const;
    int stepCount() const;
    // Whether a ball is hidden by its overlap.
    bool isHidden(const Ball* ball) const;

    // --- level layer's calls --------------------------------------------------------
    void start();
    void pauseroll();
    void resumeroll();
    void _pause();
    void _resume();
    void fail();
    void win();
    void waitwin();
    void moveBall(int delta);
    std::vector<int> getTypes() const;
    bool addRandomEffect(int effect);
    bool updataShootBall(Shoot_ball& shot);
    eng::Vec2 getNearPos(const eng::Vec2& from, const eng::Vec2& to) const;
    void burst(Ball* bomb);

    bool isPushingState() const { return state == 3; }
    bool isFailState() const { return state == 4; }
    bool isFailEndState() const { return state == 7; }
    bool isWinWaitState() const { return state == 5; }
    bool isWinEndState() const { return state == 8; }
    bool isWin() const { return balls.empty() && !hasBallsToDeal(); }
    // Balls still to come: not yet dealt, or pulled behind step 0 and waiting to be dealt again.
    bool hasBallsToDeal() const { return dealt < ballCount || !returned.empty(); }
    bool isWinState() const { return isWin(); }
    bool canShoot() const { return true; }

    // --- group moves ------------------------------------------------------------------
    void pushBallMove(Ball* ball, int delta);
    void pullBallMove(Ball* ball, int delta);
    void addBallToRollback(Ball* ball, int kind);

    // --- dealing ------------------------------------------------------------------------
    Ball* addBall();
    void initRand();
    Ball* getRandomBall();

    // --- shots ------------------------------------------------------------------------------
    Ball* checkCollision(Ball* ball) const;
    void insertBall(Shoot_ball& shot, Ball* hit, int insertType);
    void insertCompelet(Ball* shotBall, Ball* hit, int insertType);
    void ajustInsertPos(Ball* shotBall);
    void removeCollisionBall(Ball* ball);
    // Adds a record for a ball that came up to a gliding shot's slot on a side that had none.
    void watchSlotSides();

    // --- matching ---------------------------------------------------------------------------
    bool crush(Ball* x, bool doCrush);
    static bool canCrush(const Ball* a, const Ball* b);
    void addBallToAttract(Ball* ball);
    void removeAttractBall(Ball* ball);

    // --- specials ---------------------------------------------------------------------------
    void lightning(Ball* shot);
    void lightningAnimation2End(eng::Node* animation, int eventType, const std::string& movement);

    // --- reports ---------------------------------------------------------------------------------
    void notifyMainsceneWaitWin();
    void notifyMainsceneWin();

    // --- per-frame jobs ---------------------------------------------------------------------------
    void rollInBall(float dt);
    void pushInBall(float dt);
    void scheduleBallNum(float dt);
    void updataFirstBallStep(float dt);
    void hitRollback(float dt);
    void rollBallToEnd(float dt);
    void scheduleStartEffect(float dt);
    void scheduleWinEffect(float dt);
    void extrusionBall(float dt);
    void attract(float dt);
    // Hands the balls pulled behind step 0 back to the dealer, once no shot is sliding in.
    void returnBehindStart(float dt);

    // Index of a ball in the chain (front = 0), -1 when it is not in it.
    int indexOf(const Ball* ball) const;
    Ball* frontBall() const { return balls.empty() ? nullptr : balls.front().get(); }
    Ball* backBall() const { return balls.empty() ? nullptr : balls.back().get(); }

    // Members, named as the game has always named them.
    MapData* mapData = nullptr;
    std::vector<OverlapRect*> overlaps;
    std::vector<eng::RefPtr<Ball>> balls;
    std::vector<Collision_ball> collisions;
    std::vector<Attract_ball> attracts;
    std::vector<Rollback_ball> rollbacks;
    // Balls pulled behind step 0, in the order they are dealt again (before any new ball). A chain
    // holds no more than its path can show, however often insertions near the gate pull it back.
    std::vector<eng::RefPtr<Ball>> returned;
    bool inserting = false;
    bool rollPaused = false;
    int levelId = 0;
    int ballCount = 0;
    int rollInCount = 0;
    float speed = 0;
    int dealt = 0;
    int rolledIn = 0;
    float rollInSpeed = kRollInTop;
    float rollInDecrement = 0;
    float rollFraction = 0;
    float pushFraction = 0;
    float failSpeed = 0;
    int headStep = 0;
    int state = 0;
    int effectStep = 0;
    int sweepPoints = 0;  // what the win sweep has shown so far

    rand_rer* runWeights = nullptr;
    int runLength = 0;
    int runCount = 0;
    int lastColour = 0;
    int colorCount = 0;

    // The points of a burst rising from where it was, on the level's play field; a new one takes the
    // place of those still rising within kScorePopRoom, so bursts in a row never pile into a blur.
    void showScorePopup(int points, const eng::Vec2& world) const;
    static constexpr const char* kScorePopName = "score_pop";
    static constexpr const char* kScorePlusName = "score_pop_plus";
    static constexpr float kScorePopRoom = 90.0f;

protected:
    GameLine() = default;
    ~GameLine() override;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    bool loadPath(const std::string& pathFile);
    bool initCommon(int levelId, int ballCount, int rollInCount, float speed);
    void finishPath();
    // Puts a moved ball on its step and under the right overlap.
    void placeBall(Ball* ball, int s);
    void layerBall(Ball* ball, int s);
    void startJob(const char* key, void (GameLine::*job)(float));
    void stopJob(const char* key);
    void dispatchEffect(int effect) const;
    void removeFromChain(Ball* ball);
    eng::Vec2 worldOf(const eng::Node* child) const;
    // The win sweep's running total, moved to where the sweep has come.
    void showSweepTotal(const eng::Vec2& at);

    RunTable runTable_;
    // Per step: index + 1 of the first overlap covering it, 0 for none.
    std::vector<std::uint16_t> stepLap_;
    int attractSerial_ = 0;
};

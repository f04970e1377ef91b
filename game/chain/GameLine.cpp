// A chain's creation, its path members and its colour runs.
#include "game/chain/GameLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/chain/ChainMedia.h"
#include "game/chain/DangerWarning.h"
#include "game/chain/GameSceneLink.h"
#include "game/chain/MapData.h"
#include "game/chain/OverlapRect.h"
#include "game/chain/RandomEngine.h"
#include "game/data/swCsvMgr.h"

// Builds a chain of balls on a path, and holds the small helpers the rest of the chain leans on.
// Each factory runs an init that checks the path and the level data, stores the run table, seeds
// the run picker and then finishes the path with its overlap table, end marker and danger warning.
// The dealer draws colours from that run table through getRandomBall. Placing a ball looks up its
// step in the overlap table, which sets both its drawing order and whether it can be hidden. In
// the ball list index 0 is the front ball, and indexes shift whenever a ball leaves.
GameSceneLink* findGameScene() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    return dynamic_cast<GameSceneLink*>(scene->getChildByName("GameScene"));
}

// Null means the level was refused and the half-built chain already deleted. A good chain comes
// back autoreleased, so the caller must add it to a parent or retain it to keep it.
GameLine* GameLine::create(const std::string& pathFile, int levelId, int ballCount, int rollInCount,
                           float speed) {
    auto* line = new GameLine();
    if (line->initWithFile(pathFile, levelId, ballCount, rollInCount, speed)) {
        line->autorelease();
        return line;
    }
    delete line;
    return nullptr;
}

GameLine* GameLine::createWithPath(MapData* map, int levelId, int ballCount, int rollInCount,
                                   float speed, const RunTable& table) {
    auto* line = new GameLine();
    if (line->initWithPath(map, levelId, ballCount, rollInCount, speed, table)) {
        line->autorelease();
        return line;
    }
    delete line;
    return nullptr;
}

// Gives back the reference held on the path; it is null when init failed before a path was taken.
GameLine::~GameLine() {
    if (mapData) mapData->release();
    delete runWeights;
}

bool GameLine::checkLevelData(int levelId, int rollInCount, const RunTable& table) {
    std::uint32_t sum = 0;
    bool negative = false;
    for (std::uint32_t w : table.weights) {
        // The weights are held unsigned, so a record's -1 arrives here as 4294967295; the cast
        // brings the sign back.
        if (static_cast<std::int32_t>(w) < 0) negative = true;
        sum += w;
    }
    if (negative) {
        eng::log("GameLine: level %d refused: a run weight is below 0", levelId);
        return false;
    }
    if (sum == 0) {
        eng::log("GameLine: level %d refused: all ten run weights are 0", levelId);
        return false;
    }
    // getRandomBall redraws until the colour differs from the last run's, which with a single
    // colour would loop without end from the second run on.
    if (table.colorCount < 2) {
        eng::log("GameLine: level %d refused: colorCount %d is below 2", levelId, table.colorCount);
        return false;
    }
    if (rollInCount < 1) {
        eng::log("GameLine: level %d refused: rollInCount %d is below 1", levelId, rollInCount);
        return false;
    }
    return true;
}

bool GameLine::initCommon(int levelId_, int ballCount_, int rollInCount_, float speed_) {
    levelId = levelId_;
    ballCount = ballCount_;
    rollInCount = rollInCount_;
    speed = speed_;
    return true;
}

// On a missing record the table is left as the caller passed it.
bool GameLine::lookupRunTable(int levelId_, RunTable& table) {
    const csvSection_s* record = swCsvMgr::getInstance()->GetCsvSection()->GetByID(levelId_);
    if (!record) {
        eng::log("GameLine: level %d has no record", levelId_);
        return false;
    }
    for (std::size_t i = 0; i < table.weights.size(); ++i)
        table.weights[i] = static_cast<std::uint32_t>(record->weights[i]);
    table.colorCount = record->colorCount;
    return true;
}

bool GameLine::initWithFile(const std::string& pathFile, int levelId_, int ballCount_,
                            int rollInCount_, float speed_) {
    RunTable table;
    // The table is looked up first, so a level without a record is refused before its path file is
    // read.
    if (!lookupRunTable(levelId_, table)) return false;
    return initWithFile(pathFile, levelId_, ballCount_, rollInCount_, speed_, table);
}

GameLine* GameLine::createWithTable(const std::string& pathFile, int levelId, int ballCount,
                                    int rollInCount, float speed, const RunTable& table) {
    auto* line = new GameLine();
    if (line->initWithFile(pathFile, levelId, ballCount, rollInCount, speed, table)) {
        line->autorelease();
        return line;
    }
    delete line;
    return nullptr;
}

bool GameLine::initWithFile(const std::string& pathFile, int levelId_, int ballCount_,
                            int rollInCount_, float speed_, const RunTable& table) {
    if (!Node::init()) return false;
    initCommon(levelId_, ballCount_, rollInCount_, speed_);
    overlaps.clear();
    // The extension is everything after the first dot and is compared exactly: "road.xml" gives
    // "xml", while "road.v2.xml" gives "v2.xml" and is refused, as is a name with no dot.
    const auto dot = pathFile.find('.');
    const std::string ext = dot == std::string::npos ? std::string() : pathFile.substr(dot + 1);
    bool loaded = false;
    if (ext == "xml") {
        loaded = createMapdataXml(pathFile);
    } else if (ext == "dat") {
        loaded = createMapdataBinary(pathFile);
    } else {
        eng::log("GameLine: path file %s is neither .dat nor .xml", pathFile.c_str());
        return false;
    }
    if (!loaded || !mapData || mapData->steps.empty()) return false;  // the reader logged why
    // kMinSteps is 10 * 25 = 250, so 249 steps are refused and 250 accepted.
    if (stepCount() < kMinSteps) {
        eng::logOnce("GameLine: level %d refused: its path %s has %d steps, fewer than the %d a chain needs",
                     levelId, pathFile.c_str(), stepCount(), kMinSteps);
        return false;
    }
    if (!checkLevelData(levelId, rollInCount, table)) return false;
    // This order matters: initRand reads runTable_, and finishPath needs the loaded path and its
    // overlaps.
    runTable_ = table;
    initRand();
    finishPath();
    return true;
}

bool GameLine::initWithPath(MapData* map, int levelId_, int ballCount_, int rollInCount_,
                            float speed_, const RunTable& table) {
    if (!Node::init()) return false;
    initCommon(levelId_, ballCount_, rollInCount_, speed_);
    if (!map || map->steps.empty()) {
        eng::log("GameLine: level %d refused: its path has no steps", levelId);
        return false;
    }
    if (static_cast<int>(map->steps.size()) < kMinSteps) {
        eng::log("GameLine: level %d refused: its path has %zu steps, fewer than the %d a chain needs", levelId,
                 map->steps.size(), kMinSteps);
        return false;
    }
    if (!checkLevelData(levelId, rollInCount, table)) return false;
    // The path is retained after the last check, so a refused chain holds no reference and its
    // destructor releases none.
    map->retain();
    mapData = map;
    runTable_ = table;
    initRand();
    finishPath();
    return true;
}

// The end marker, the per-step overlap table and the chain's own update.
void GameLine::finishPath() {
    const int n = stepCount();
    stepLap_.assign(static_cast<std::size_t>(n), 0);
    // Walks the overlaps from last to first so that the lowest index is written last and wins: a
    // step covered by overlaps 0 and 2 gets 3, then 1. Steps outside the path are skipped.
    for (std::size_t k = overlaps.size(); k-- > 0;)
        for (int s : overlaps[k]->coveredSteps)
            if (s >= 0 && s < n) stepLap_[static_cast<std::size_t>(s)] = static_cast<std::uint16_t>(k + 1);

    eng::Vec2 d = mapData->getrotation(n - 1);
    // A direction of no length stays zero instead of being divided by zero; the angle then comes
    // out as 0.
    d = d.length() < std::numeric_limits<float>::epsilon() ? eng::Vec2() : d.normalized();
    const eng::Vec2 down(0, -1);
    // Signed angle from the path's last direction to straight down, counter-clockwise.
    const float alpha = std::atan2(d.cross(down), d.dot(down));
    if (eng::Node* marker = chainmedia::frameSprite("entrance1.png")) {
        marker->setName("entrance1");
        addChild(marker, 1000);
        marker->setPosition(mapData->getPos(n - 1));
        // The factor turns radians into degrees. A path ending straight down gives 0; one ending
        // along (1, 0) gives atan2(-1, 0), which is -90.
        marker->setRotation(alpha * 57.29578f);
    }
    // Comes after the path is in place because attach gives up on a chain with no steps. The
    // result can be dropped: the warning is a child of the chain.
    DangerWarning::attach(this, mapData->getPos(n - 1));
}

int GameLine::stepCount() const { return mapData ? static_cast<int>(mapData->steps.size()) : 0; }

// Gives the z-order of the overlap covering the step, and 0 both for an uncovered step and for one
// outside the path.
int GameLine::isInOverlap(int s) const {
    if (s < 0 || s >= static_cast<int>(stepLap_.size())) return 0;
    const int k = stepLap_[static_cast<std::size_t>(s)];
    return k ? overlaps[static_cast<std::size_t>(k - 1)]->getLocalZOrder() : 0;
}

// Can be run again: the old picker is deleted first. runTable_ must already be set.
void GameLine::initRand() {
    delete runWeights;
    runWeights = new rand_rer();
    runWeights->weights.assign(runTable_.weights.begin(), runTable_.weights.end());
    colorCount = runTable_.colorCount;
}

// Deals in runs of one colour. With a run length of 3, runCount goes 1, 2, 3 over three calls, and
// the fourth call starts a new run. A drawn length of 0 still deals one ball, since the next call
// draws again.
Ball* GameLine::getRandomBall() {
    if (runLength == 0 || runCount >= runLength) {
        int c;
        // lastColour starts at 0, outside the range drawn, so the first run may take any colour.
        do c = orbela::randomInt(1, colorCount);
        while (c == lastColour);
        lastColour = c;
        do runLength = runWeights->get_rand_index();
        while (runLength == -1);
        runCount = 1;
    } else {
        runCount += 1;
    }
    return Ball::create(lastColour, 0, EFFECT_NONE, true);
}

// Makes a single random pick and does not try again: false means the chain is empty or the picked
// ball already carries an effect.
bool GameLine::addRandomEffect(int effect) {
    if (balls.empty()) return false;
    const int i = orbela::randomInt(0, static_cast<int>(balls.size()) - 1);
    Ball* b = balls[static_cast<std::size_t>(i)].get();
    if (b->effect != EFFECT_NONE) return false;
    b->setEffectType(effect, true);
    return true;
}

// Lists each colour once, in the order met from the front: 3, 3, 1, 3 gives 3, 1.
std::vector<int> GameLine::getTypes() const {
    std::vector<int> types;
    for (const auto& b : balls)
        if (std::find(types.begin(), types.end(), b->type) == types.end()) types.push_back(b->type);
    return types;
}

int GameLine::indexOf(const Ball* ball) const {
    for (std::size_t i = 0; i < balls.size(); ++i)
        if (balls[i].get() == ball) return static_cast<int>(i);
    return -1;
}

// Drops the chain's reference, so a caller that still needs the ball must hold its own. A ball not
// in the chain is ignored.
void GameLine::removeFromChain(Ball* ball) {
    const int i = indexOf(ball);
    if (i >= 0) balls.erase(balls.begin() + i);
}

// A job already running under this key is left alone, so callers may ask on every event.
void GameLine::startJob(const char* key, void (GameLine::*job)(float)) {
    if (!isScheduled(key)) schedule([this, job](float dt) { (this->*job)(dt); }, key);
}

void GameLine::stopJob(const char* key) { unschedule(key); }

void GameLine::dispatchEffect(int effect) const {
    GameSceneLink* link = findGameScene();
    // With no game scene running the effect is simply lost.
    if (!link) return;
    switch (effect) {
        case EFFECT_BOMB:
        case EFFECT_LIGHTNING: link->addSpecailShootBall(effect); break;
        case EFFECT_HOURGLASS: link->pauseroll(); break;
        case EFFECT_STEEL: link->strikeEffect(); break;
        case EFFECT_AIM: link->subLineEffect(); break;
        default: break;
    }
}

eng::Vec2 GameLine::worldOf(const eng::Node* child) const {
    // The child's position is read as being in the chain's own space, so it must be a direct
    // child.
    return getNodeToWorldTransform().apply(child->getPosition());
}

void GameLine::layerBall(Ball* ball, int s) {
    int z = 500;
    OverlapRect* lap = nullptr;
    if (s >= 0 && s < static_cast<int>(stepLap_.size())) {
        if (const int k = stepLap_[static_cast<std::size_t>(s)]) {
            lap = overlaps[static_cast<std::size_t>(k - 1)];
            // One below the overlap, so the overlap draws over the ball: an overlap at 300 puts it
            // at 299. Uncovered balls stay at 500, under the end marker at 1000.
            z = lap->getLocalZOrder() - 1;
        }
    }
    // Set even when null, so a ball leaving a covered stretch forgets its old overlap.
    ball->setOverLay(lap);
    if (ball->getLocalZOrder() != z) ball->setLocalZOrder(z);
}

void GameLine::placeBall(Ball* ball, int s) {
    ball->setStepOn(mapData, s, true);
    layerBall(ball, s);
}

bool GameLine::isHidden(const Ball* ball) const {
    // Relies on the overlap layerBall last stored. A covered step alone does not hide the ball;
    // the overlap decides from its position.
    const OverlapRect* o = ball->overLay;
    if (!o) return false;
    return o->hides(ball->getPosition());
}

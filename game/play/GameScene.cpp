#include "game/play/GameScene.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutCache.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "game/chain/Ball.h"
#include "game/chain/GameLine.h"
#include "game/data/swCsvMgr.h"
#include "game/host/LoginScene.h"
#include "game/host/GameAnalytics.h"
#include "game/play/Emitter.h"
#include "game/play/PlayMedia.h"
#include "game/play/Teaching.h"
#include "game/play/WinDialog.h"
#include "game/popup/PopupTexts.h"
#include "game/play/RetryHelp.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"

namespace {
constexpr const char* kLayout = "Ui/GameScene_1.csb";
constexpr float kDesignWidth = 1280.0f;
constexpr float kDesignHeight = 720.0f;
constexpr float kWideRatio = 1.8f;
// The play field's own size (the backgrounds are drawn for it): the layout is made from this, never
// from a picture that may be missing.
constexpr float kFieldHeight = 960.0f;
constexpr const char* kSheet = "Ui/game.plist";
constexpr float kLeadIn = 1.0f;          // seconds before the chains start
constexpr float kSpinPerFrame = 25.0f;   // degrees the shooters turn per frame of the entry

eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }
}  // namespace

eng::Scene* GameScene::createScene(int levelId) {
    GameScene* layer = create(levelId);
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    // The chains lie where they lie: a resize fits the field whole into the window, with bars.
    scene->setKeepsLayoutOnResize(true);
    scene->addChild(layer);
    return scene;
}

void GameScene::prepareLevel(int levelId) {
    if (const csvSection_s* record = swCsvMgr::getInstance()->GetCsvSection()->GetByID(levelId))
        playmedia::prefetchLevelPictures(*record);
}

GameScene* GameScene::create(int levelId) { return eng::createAutoreleased<GameScene>(levelId); }

GameScene::~GameScene() = default;

void GameScene::refuse(const std::string& why) const {
    eng::log("GameScene: level %d cannot be built: %s", levelId, why.c_str());
}

bool GameScene::init(int id) {
    if (!Layer::init()) return false;
    levelId = id;
    record_ = swCsvMgr::getInstance()->GetCsvSection()->GetByID(id);
    if (!record_) {
        refuse("no record in the level table");
        return false;
    }
    const std::size_t numbers = record_->emitterPos.size();
    if (numbers != 2 && numbers != 4) {
        refuse("the shooter list holds " + std::to_string(numbers) + " numbers, not 2 or 4");
        return false;
    }
    if (record_->lineFiles.empty()) {
        refuse("no path file");
        return false;
    }
    // Without the sheet there are no balls, shooter or HUD to show: no level at all.
    if (eng::Director::getInstance()->getSpriteFrameCache()->hasSheetFailed(kSheet)) {
        refuse(std::string("the sprite sheet ") + kSheet + " did not load");
        return false;
    }
    setName("GameScene");
    paused = false;
    playmedia::startLevelPictures(*record_);

    if (!buildPlayField()) return false;
    emitterSplit = record_->emitterSplit;
    placeHud();
    initEnd();  // before the track: the backdrop draws beneath it
    createLine(record_->overlayLayouts.empty() ? std::string() : record_->overlayLayouts.front());
    // Sparks and fire over the chains draw above the field (its panel too) in one batch of their own,
    // so the sheet's chains, gates' neighbours and panel stay one run.
    playField->setGroupsAdditiveDraws(true);

    PlayerInfo* player = PlayerInfo::getInstance();
    retrySteps = player->getRetryHelp() ? retryhelp::stepsFor(player->getFailStreak(levelId)) : 0;
    const float speed = record_->speed * retryhelp::speedFactor(retrySteps);
    for (const std::string& file : record_->lineFiles) {
        GameLine* line = GameLine::create(file, levelId, record_->ballCount, record_->rollInCount, speed);
        if (!line) {
            refuse("the chain on path file \"" + file + "\" could not be made");
            return false;
        }
        lines.push_back(line);
        overlay->addChild(line, 10);
    }

    initRand();
    touchListener_ = eng::EventListenerTouchAllAtOnce::create();
    touchListener_->onTouchesBegan = [this](const std::vector<eng::Touch*>& t) { onTouchsBegan(t); };
    touchListener_->onTouchesMoved = [this](const std::vector<eng::Touch*>& t) { onTouchsMoved(t); };
    touchListener_->onTouchesEnded = [this](const std::vector<eng::Touch*>& t) { onTouchsEnded(t); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);

    if (!buildShooters()) return false;

    // Only a level that opens touches the profile, the analytics and the music.
    PlayerInfo::getInstance()->setPlaySceneID(levelId);
    analytics::GameAnalytics::startLevel(record_->eventName.c_str());
    LoginScene::loadVideoLoaded();
    SoundManager::getInstance()->playBackgroundSound("Sound/gamescene.mp3", true);

    specialCount = record_->specialCount;
    specialsGiven = 0;
    specialPending = false;
    shotBalls.clear();
    playState = PlayState::Created;
    shotSpeed = kShotSpeed;

    // A first win of a level with a slot opens the slot machine before the win dialog.
    playmedia::preloadPlayMedia(!player->getMapPass(levelId) && record_->slot != 0);
    buildComboBadgeModel();
    prepare();
    scheduleUpdate();
    return true;
}

bool GameScene::buildPlayField() {
    // The field shows the level's own background: the layout's picture of it is never decoded.
    eng::ui::LayoutReader::PictureSwaps swaps;
    const std::string shown = eng::Director::getInstance()->getLayoutCache()->pictureOf(kLayout, "back");
    // Maps the picture the layout names for "back" to the record's background. If either name is
    // empty the map stays empty and the layout loads with its own picture.
    if (!shown.empty() && !record_->background.empty()) swaps[shown] = record_->background;
    eng::Node* layout = eng::ui::LayoutReader::createNode(kLayout, swaps);
    if (!layout) {
        refuse(std::string("the layout ") + kLayout + " did not load");
        return false;
    }
    addChild(layout);
    playField = dynamic_cast<eng::ui::ImageView*>(layout->getChildByName("back"));
    if (!playField) {
        refuse(std::string("the layout ") + kLayout + " has no picture \"back\"");
        return false;
    }
    // Only playField is required. The score, bar and level texts may each stay null and are tested
    // before they are written.
    if (eng::Node* hud = playField->getChildByName("panel2")) {
        // Keeps the panel above the track overlay, which is added to the same parent later with
        // the default order.
        hud->setLocalZOrder(100);
        if (auto* w = dynamic_cast<eng::ui::Widget*>(hud)) w->setTouchEnabled(false);
        scoreText = dynamic_cast<eng::ui::TextAtlas*>(hud->getChildByName("score"));
        if (eng::Node* bar = hud->getChildByName("Image_8"))
            progressBar = dynamic_cast<eng::ui::LoadingBar*>(bar->getChildByName("pro"));
        if (eng::Node* badge = hud->getChildByName("Image_9")) {
            levelText = dynamic_cast<eng::ui::TextAtlas*>(badge->getChildByName("level"));
            if (auto* title = dynamic_cast<eng::ui::Text*>(badge->getChildByName("level_title"))) {
                // On the sheet's level shelf: the HUD's one word does not cost a draw of its own.
                title->setDrawnFromLevelSheet(true);
                title->setString(popuptexts::text(popuptexts::kHudLevel));
                popuptexts::fitWidth(title, kLevelTitleWidth);
            }
        }
        pauseButton = dynamic_cast<eng::ui::Button*>(hud->getChildByName("pause"));
    }
    if (scoreText) scoreText->setString("0");
    if (progressBar) progressBar->setPercent(0);
    if (levelText) {
        char text[16];
        // The number shown is the id less 1000: id 1012 reads 12.
        std::snprintf(text, sizeof text, "%d", levelId - 1000);
        levelText->setString(text);
    }

    eng::Size win = winSize();
    if (!record_->background.empty()) playField->loadTexture(record_->background);
    // A missing background is one log line and an empty place; the field keeps its size.
    playField->ignoreContentAdaptWithSize(false);
    // This holds only because the size no longer follows the picture.
    playField->setContentSize(eng::Size(kDesignWidth, kFieldHeight));
    playField->setPosition(eng::Vec2(win.width * 0.5f, win.height * 0.5f));
    // A window of 1920 by 1080 has a ratio of about 1.78 and gets no copy; 2340 by 1080 has about
    // 2.17 and does.
    if (win.width / win.height > kWideRatio && !record_->background.empty()) {
        // Wide screens get a stretched copy behind, so no bare edge shows.
        eng::ui::ImageView* wide = eng::ui::ImageView::create(record_->background);
        if (wide) {
            eng::Rect box = playField->getBoundingBox();
            // Stretched in x alone: a window 1560 wide gives 1560 / 1280, about 1.22.
            wide->setScale(win.width / kDesignWidth, 1.0f);
            // The box is given in the space of the field's parent, but the copy becomes a child of
            // the field, so its middle is converted.
            wide->setPosition(playField->getParentToNodeTransform().apply(eng::Vec2(box.getMidX(), box.getMidY())));
            // Order -1 draws the copy before the field's own picture, which would otherwise cover
            // its middle.
            playField->addChild(wide, -1);
            // Only the field's own picture goes transparent; everything on it stays in sight.
            playField->setCascadeOpacityEnabled(false);
            playField->setOpacity(0);
        }
    }
    return true;
}

void GameScene::placeHud() {
    eng::Node* hud = playField->getChildByName("panel2");
    if (!hud) return;
    eng::Size win = winSize();
    const eng::Size& size = hud->getContentSize();
    const eng::Vec2& anchor = hud->getAnchorPoint();
    // Sets the panel's top edge on the window's top and its middle on the centre line, whatever
    // its anchor. With height 80, anchor y 0.5 and a window 720 high, y is 720 - 40 = 680. The
    // conversion below needs the field in its final place, so buildPlayField comes first.
    eng::Vec2 world(win.width / 2 - (0.5f - anchor.x) * size.width, win.height - (1 - anchor.y) * size.height);
    hud->setPosition(playField->convertToNodeSpace(world));
}

// Leaves overlay set on each path: the layout's own widget, a wrapper around a plain node, or an
// empty widget when there is no layout.
void GameScene::createLine(const std::string& layoutFile) {
    eng::Size win = winSize();
    eng::Node* loaded = layoutFile.empty() ? nullptr : eng::ui::LayoutReader::createNode(layoutFile);
    overlay = dynamic_cast<eng::ui::Widget*>(loaded);
    if (loaded && !overlay) {
        // A plain node at the root still carries the track; wrap it so touches pass as for a widget.
        overlay = eng::ui::Widget::create();
        overlay->setContentSize(loaded->getContentSize());
        overlay->setAnchorPoint(loaded->getAnchorPoint());
        // The wrapper has taken over size and anchor, so the node inside goes to its lower left
        // corner with no anchor offset of its own.
        loaded->setPosition(eng::Vec2(0, 0));
        loaded->setAnchorPoint(eng::Vec2(0, 0));
        overlay->addChild(loaded);
    }
    if (overlay) {
        overlay->setTouchEnabled(false);
        overlay->setSwallowTouches(false);
        const eng::Size& size = overlay->getContentSize();
        const eng::Vec2& anchor = overlay->getAnchorPoint();
        // The overlay's middle lands on the window's middle; with an anchor of 0.5 both
        // corrections are 0.
        eng::Vec2 world(win.width / 2 - (0.5f - anchor.x) * size.width, win.height / 2 - (0.5f - anchor.y) * size.height);
        overlay->setPosition(playField->convertToNodeSpace(world));
        playField->addChild(overlay);
        if (eng::Node* entrance = overlay->findDescendantByName("entrance")) entrance->setLocalZOrder(100);
        return;
    }
    if (!layoutFile.empty()) eng::log("GameScene: the overlay %s did not load; the track is not drawn", layoutFile.c_str());
    overlay = eng::ui::Widget::create();
    overlay->setTouchEnabled(false);
    overlay->setSwallowTouches(false);
    // There is no size to centre here, so the origin is lifted until an area 720 high sits in the
    // middle: a window 960 high gives y = 120.
    overlay->setPosition(playField->convertToNodeSpace(eng::Vec2(0, (win.height - kDesignHeight) * 0.5f)));
    playField->addChild(overlay);
}

bool GameScene::buildShooters() {
    const std::vector<float>& pos = record_->emitterPos;
    const int count = pos.size() > 2 ? 2 : 1;
    // Moves the record's heights from an area 720 high to the middle of the taller field. For an
    // unscaled field 960 high the lift is 120, so a y of 100 becomes 220.
    const float lift = (playField->getBoundingBox().size.height - kDesignHeight) * 0.5f;
    for (int k = 0; k < count; ++k) {
        Emitter* shooter = Emitter::create(eng::Vec2(pos[2 * k], lift + pos[2 * k + 1]));
        if (!shooter) {
            refuse("shooter " + std::to_string(k + 1) + " could not be made");
            return false;
        }
        playField->addChild(shooter);
        emitters.push_back(shooter);
    }
    return true;
}

// --- the state machine ------------------------------------------------------------------------------

void GameScene::prepare() {
    // Both jobs below run once and from the scheduler, so init has returned before either of them
    // does.
    playState = PlayState::Preparing;
    // A level opened from another's win dialog replaces it only after it is built: the pictures
    // only the old one showed are free from the first frame on.
    scheduleOnce([this](float) { if (record_) playmedia::releaseOtherLevels(*record_); }, 0, "releaseOtherLevels");
    scheduleOnce([this](float) { start(); }, kLeadIn, "start");
}

// Gives the shooters balls from the level, clears the counters of a round and then starts the
// chains and the shooters' spin.
void GameScene::start() {
    for (Emitter* e : emitters) e->resetEmitter();

    // The job and strikeActive are cleared together, here and in notifyFailState: the flag left
    // set would keep the shooters' tap area blocked.
    stopJob("autoShoot");
    strikeActive = false;
    strikeShots = 0;
    sublineTimer = 0;
    paused = false;
    score = shownScore = 0;
    comboCount = 0;
    comboTimer = 0;
    specialsGiven = 0;
    specialPending = false;
    hourglassActive = false;
    ballsDealt = 0;
    specialGate->setpro(10);
    rainbowGate->setpro(10);
    if (scoreText) scoreText->setString("0");

    totalBalls = 0;
    for (GameLine* line : lines) totalBalls += line->ballCount;
    // Integer division: 100 balls and 3 specials give one per 33. The sum must be complete first,
    // and a result of 0 switches off the check in addBallNum.
    ballsPerSpecial = specialCount != 0 ? totalBalls / specialCount : 0;

    for (GameLine* line : lines) line->start();
    // No swaps while the shooters spin; startRotationEmitter allows them again when it ends.
    for (Emitter* e : emitters) e->setCanSwap(false);

    SoundManager::getInstance()->playEffectSound("Sound/rolling.mp3");
    startJob("startRotationEmitter", 0, &GameScene::startRotationEmitter);
}

// Turns the shooters by 25 degrees a frame until notifyPrepareEndState moves the state past
// Preparing, then sets them straight, because the spin can stop at whatever angle it has reached.
// The comparison goes by the numeric order of PlayState, so states that follow Preparing in play
// must also follow it in the enum.
void GameScene::startRotationEmitter(float) {
    if (static_cast<int>(playState) > static_cast<int>(PlayState::Preparing)) {
        for (Emitter* e : emitters) {
            e->rotationEmitter(0);
            e->setCanSwap(true);
        }
        stopJob("startRotationEmitter");
        return;
    }
    for (Emitter* e : emitters) e->rotationEmitter(e->getEmitterRotation() + kSpinPerFrame);
}

void GameScene::update(float dt) {
    comboTimer += dt;
    if (comboTimer > kComboWindow) comboCount = 0;
    updateBackdrop(dt);
    buildWinDialogAhead(dt);
}

// Takes in newly dealt balls: 30 of 120 put the bar at 25 percent. specialPending is cleared when
// the count lands exactly on a multiple of ballsPerSpecial, such as 33 or 66; the test for 0 comes
// first because the remainder by 0 is undefined.
void GameScene::addBallNum(int n) {
    ballsDealt += n;
    if (progressBar && totalBalls > 0)
        progressBar->setPercent(static_cast<float>(ballsDealt) / static_cast<float>(totalBalls) * 100.0f);
    if (ballsPerSpecial != 0 && ballsDealt % ballsPerSpecial == 0) specialPending = false;
}

// With two chains the first report returns at the one still below state 2, and the later one moves
// the level on. That change also ends the shooters' spin.
void GameScene::notifyPrepareEndState() {
    for (GameLine* line : lines)
        if (line->state < 2) return;
    if (playState == PlayState::Preparing) playState = PlayState::Prepared;
}

void GameScene::notifyRollingState() {
    for (GameLine* line : lines)
        if (!line->isPushingState()) return;
    // A chain that finishes a later roll-in reports again; only the first report changes the state.
    if (playState == PlayState::Prepared) {
        playState = PlayState::Rolling;
        startLessons();
    }
}

Teaching* GameScene::teaching() const { return dynamic_cast<Teaching*>(getChildByName(Teaching::kName)); }

void GameScene::startLessons() {
    if (!lessonsOn || teaching()) return;
    Teaching::Kind kind;
    if (levelId == PlayerInfo::kFirstLevelId && Teaching::due(Teaching::Kind::FirstLevel))
        kind = Teaching::Kind::FirstLevel;
    else if (emitters.size() > 1 && Teaching::due(Teaching::Kind::TwoShooters))
        kind = Teaching::Kind::TwoShooters;
    else {
        // A ball with an icon that came in with the roll-in is taught now that the level takes aim.
        lessonSpecialBall();
        return;
    }
    Teaching* lesson = Teaching::create(this, kind);
    if (!lesson) return;
    addChild(lesson, 900);
    // The first level's chains wait for the first shot.
    if (lesson->holdsChains())
        for (GameLine* line : lines) line->pauseroll();
}

bool GameScene::hasIconBallOnChains() const {
    for (GameLine* line : lines)
        for (const auto& ball : line->balls)
            if (ball && ball->getEffect() != EFFECT_NONE) return true;
    return false;
}

void GameScene::lessonSpecialBall() {
    // Only once the level takes aim, and never over another lesson: the roll-in's start and the end
    // of the other lesson ask again while the ball is still on a chain.
    if (!lessonsOn || playState != PlayState::Rolling || teaching() || !Teaching::due(Teaching::Kind::SpecialBall))
        return;
    if (!hasIconBallOnChains()) return;
    if (levelId == PlayerInfo::kFirstLevelId && Teaching::due(Teaching::Kind::FirstLevel)) return;
    if (Teaching* lesson = Teaching::create(this, Teaching::Kind::SpecialBall)) addChild(lesson, 900);
}

void GameScene::_pause() {
    // A key let go while paused never arrives: the aim stops turning now.
    keyTurn = 0;
    pause();
    for (GameLine* line : lines) line->_pause();
    // The shooters' reloads and swaps and the balls in flight wait with the level.
    for (Emitter* shooter : emitters) shooter->setHeld(true);
    for (const eng::RefPtr<eng::Node>& ball : heldShots_) ball->setHeld(false);
    heldShots_.clear();
    for (const Shoot_ball& shot : shotBalls)
        if (shot.ball) {
            shot.ball->setHeld(true);
            heldShots_.emplace_back(shot.ball.get());
        }
    if (Teaching* lesson = teaching()) lesson->hold(true);
    quietBackdrop(true);
    paused = true;
}

void GameScene::_resume() {
    resume();
    for (GameLine* line : lines) line->_resume();
    for (Emitter* shooter : emitters) shooter->setHeld(false);
    for (const eng::RefPtr<eng::Node>& ball : heldShots_) ball->setHeld(false);
    heldShots_.clear();
    if (Teaching* lesson = teaching()) lesson->hold(false);
    quietBackdrop(false);
    paused = false;
}

void GameScene::reportEnd(const char* what) const {
    eng::log("GameScene: level %d %s with score %d", levelId, what, score);
}

void GameScene::notifyResurrection() {
    // A second chain reaching its end while the offer is open must not open another one.
    if (playState == PlayState::ContinueOffer) return;
    playState = PlayState::ContinueOffer;
    reportEnd("reached the end of a path; a continue is offered");
    openContinueOffer();
}

void GameScene::notifyFailState() {
    if (playState == PlayState::Failing || playState == PlayState::FailEnd) return;
    playState = PlayState::Failing;
    // Lost for good from here on: a try that ends now counts towards the help of the next one.
    PlayerInfo::getInstance()->addFailStreak(levelId);
    stopJob("autoShoot");
    strikeActive = false;
    clearShootBall();
    for (GameLine* line : lines) line->fail();
}

// The level fails as a whole: a chain that ends early waits here for the others, and once the
// state is FailEnd further reports are dropped.
void GameScene::notifyFailEndState() {
    for (GameLine* line : lines)
        if (!line->isFailEndState()) return;
    if (playState == PlayState::FailEnd) return;
    fail();
}

// No chain starts its win alone. The report that finds the whole set waiting starts them together.
void GameScene::notifyWinWaitState() {
    for (GameLine* line : lines)
        if (!line->isWinWaitState()) return;
    for (GameLine* line : lines) line->win();
}

// The same gate as for a failure, with Won as the state that drops later reports.
void GameScene::notifyWinEndState() {
    for (GameLine* line : lines)
        if (!line->isWinEndState()) return;
    if (playState == PlayState::Won) return;
    win();
}

// --- queries --------------------------------------------------------------------------------------------

eng::Node* GameScene::getPlayField() { return playField; }

int GameScene::getBallSize() const {
    int n = 0;
    for (GameLine* line : lines) n += static_cast<int>(line->balls.size());
    return n;
}

bool GameScene::isAllBallCreate() const {
    for (GameLine* line : lines)
        if (line->dealt < line->ballCount) return false;
    return true;
}

// One chain that refuses blocks shooting for the whole level.
bool GameScene::canShoot() const {
    for (GameLine* line : lines)
        if (!line->canShoot()) return false;
    return true;
}

// Asks each chain for its hit and returns the one closest to from. A chain's (0, 0) means no hit
// and is skipped; the same value goes back when no chain is hit, which is what the guide line
// tests for. Squared lengths order the hits as well as plain ones: 300 against 500 becomes 90000
// against 250000.
eng::Vec2 GameScene::getNearPos(const eng::Vec2& from, const eng::Vec2& to) const {
    float best = 1000000.0f;
    eng::Vec2 answer(0, 0);
    for (GameLine* line : lines) {
        eng::Vec2 hit = line->getNearPos(from, to);
        if (hit.x == 0 && hit.y == 0) continue;
        float d = (hit - from).lengthSquared();
        if (d < best) {
            best = d;
            answer = hit;
        }
    }
    return answer;
}

// Changes visibility only; the chains and shooters stay in their lists and in the tree.
void GameScene::HideGameLine() {
    for (GameLine* line : lines) line->setVisible(false);
    for (Emitter* e : emitters) e->setVisible(false);
}

// --- jobs ----------------------------------------------------------------------------------------------------

void GameScene::startJob(const std::string& key, float interval, void (GameScene::*job)(float)) {
    // A running job keeps its key: a second call neither restarts it nor changes its interval.
    // Stop it first to do that.
    if (isScheduled(key)) return;
    schedule([this, job](float dt) { (this->*job)(dt); }, interval, key);
}

void GameScene::stopJob(const std::string& key) {
    // Stopping a job that is not running does nothing, so start and notifyFailState can call this
    // without knowing whether one is.
    if (isScheduled(key)) unschedule(key);
}

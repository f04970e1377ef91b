// What the level layer does while balls burst: score, combos, the supply of effect balls, the
// effects that act outside a chain, and the colours of the shooters' balls.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "game/chain/Ball.h"
#include "game/chain/ChainMedia.h"
#include "game/chain/GameLine.h"
#include "game/chain/RandomEngine.h"
#include "game/data/swCsvSection.h"
#include "game/play/Emitter.h"
#include "game/play/GameScene.h"
#include "game/play/RetryHelp.h"
#include "game/popup/PopupTexts.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"

namespace {
// Carries out what bursting balls set off outside their own chain: the score that counts up, combo
// sounds and badges, special balls and the recolouring of the shooters. Lasting effects run as
// named jobs that stop themselves once their work is done. strikeActive ties two of them together:
// while a steel-ball strike fires from the shooters, effects queued for their balls wait. initRand
// has to run before special balls are granted or shooter balls drawn, because the gates and the
// colour picker are used without a test. Random choices go through the shared random engine or
// these gates, so an added or reordered draw can change later ones.
constexpr std::uint32_t kGateRange = 1000;
constexpr std::uint32_t kGateStart = 10;
constexpr int kComboBadgeZ = 999;
constexpr int kExplosionZ = 101;
constexpr float kStepDegrees = 45.0f;
constexpr float kRadians = 0.017453292f;
// Together with kStepDegrees this closes a circle: eight shots at 0, 45 and so on up to 315
// degrees. Change one and the other has to follow.
constexpr int kStrikeBalls = 8;

eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }

void playEffect(const char* path) { SoundManager::getInstance()->playEffectSound(path); }

bool contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }
}  // namespace

void GameScene::initRand() {
    colourPicker = std::make_unique<rand_rer>();
    // Weights go in by type, 1 to 7, so their order matters. A negative one is raised to 0 first,
    // since the unsigned cast would turn -1 into a huge weight.
    for (int type = 1; type <= 7; ++type)
        colourPicker->weights.push_back(static_cast<std::uint32_t>(std::max(0, record_->getPro(type))));
    // Both gates start alike but keep their own state: addEffectBall raises and resets this one
    // without touching the rainbow gate.
    specialGate = std::make_unique<rand_range>(kGateRange, kGateStart);
    rainbowGate = std::make_unique<rand_range>(kGateRange, kGateStart);
}

// --- score ---------------------------------------------------------------------------------------------

void GameScene::addScore(int points) {
    // The true score changes at once and shownScore trails behind it, so win() reads the full sum
    // even while the number on screen is still climbing.
    score += points;
    startJob("scheduleScore", kScoreTick, &GameScene::scheduleScore);
}

// Moves the shown number by about a third of what is missing, then by ones. From 0 to 100 it shows
// 33, 53, 66, 76, 82, 85, 88 and 91, then counts singly. A step is smaller than the gap or equal
// to it, so the number does not overshoot.
void GameScene::scheduleScore(float) {
    float diff = static_cast<float>(score - shownScore);
    if (diff <= 0) {
        // The number has caught up; the next addScore starts the job again.
        stopJob("scheduleScore");
        return;
    }
    if (diff <= 10)
        shownScore += 1;
    else
        shownScore += (10 * static_cast<int>(std::floor(diff / 10))) / 3;
    updataScroe();
}

void GameScene::updataScroe() {
    if (!scoreText) return;
    // Room for the longest 32-bit number, eleven characters with its sign, and the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", shownScore);
    scoreText->setString(text);
}

// --- combos ---------------------------------------------------------------------------------------------

void GameScene::addCombo(const eng::Vec2&) {
    // Each further burst starts the combo's time afresh.
    comboTimer = 0;
    comboCount += 1;
    PlayerInfo::getInstance()->setMaxComboTimes(comboCount);
    // The files are numbered off by one for two and three: that is how they were recorded.
    switch (comboCount) {
        case 1: break;
        case 2: playEffect("Sound/combox3.mp3"); break;
        case 3: playEffect("Sound/combox2.mp3"); break;
        case 4: playEffect("Sound/combox4.mp3"); break;
        case 5: playEffect("Sound/combox5.mp3"); break;
        default: playEffect("Sound/combox6.mp3"); break;
    }
    // The first burst is silent and shows nothing. The badge counts from the second, so three
    // bursts in a row show 2.
    if (comboCount > 1) {
        eng::Size win = winSize();
        addComboxEffect(comboCount - 1, eng::Vec2(win.width * 0.5f - 20, win.height - 40));
    }
}

void GameScene::buildComboBadgeModel() {
    // Built and its word laid out once per level: a combo in play builds no layout and lays out no text.
    comboBadgeModel_ = nullptr;
    eng::Node* loaded = eng::ui::LayoutReader::createNode("Ui/Combox.csb");
    eng::Node* found = loaded ? loaded->getChildByName("back") : nullptr;
    // The old model is already dropped, so without the layout combos keep their sounds and
    // addComboxEffect shows no badge.
    if (!found) return;
    // Held before it leaves its parent, which may be its only owner; otherwise the removal could
    // free it.
    eng::RefPtr<eng::Node> model(found);
    model->removeFromParentAndCleanup(false);
    if (auto* word = dynamic_cast<eng::ui::Text*>(model->getChildByName("title"))) {
        // From the sheet's level shelf: a badge over the chains does not split their run.
        word->setDrawnFromLevelSheet(true);
        word->setString(popuptexts::text(popuptexts::kCombo));
        popuptexts::fitWidth(word, kComboWordWidth);
        // The texture itself is not needed here; asking for it forces the layout now. It must come
        // after the text and its width are set, or the work would be done again later.
        word->getTextTexture();
    }
    comboBadgeModel_ = model;
}

void GameScene::addComboxEffect(int n, const eng::Vec2& p) {
    if (!comboBadgeModel_) return;
    // A copy per combo leaves the model untouched for the next one; just the number is set anew.
    eng::RefPtr<eng::Node> badge(eng::ui::cloneNode(comboBadgeModel_.get()));
    if (auto* num = dynamic_cast<eng::ui::TextAtlas*>(badge->getChildByName("num"))) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", n);
        num->setString(text);
    }
    badge->setScale(kComboBadgeScale);
    // Lets the fades run on the badge reach its word and digits as well.
    badge->enableCascadeOpacityInTree();
    const float w = badge->getContentSize().width;
    const float h = badge->getContentSize().height;

    eng::Size win = winSize();
    float y = p.y - h * 0.5f - 30;  // clear of the HUD's plate at its full size
    float x = p.x;
    // Keeps the badge 65 clear of the right edge: in a window 1280 wide, a badge 200 wide is
    // centred at 1115 at most. The left limit is applied afterwards and wins if the two conflict.
    if (x > win.width - w * 0.5f - 65) x = win.width - w * 0.5f - 65;
    if (x < w * 0.5f) x = w * 0.5f;
    if (y > win.height) y = win.height - h * 0.5f;

    // The place is worked out in window coordinates, but the badge hangs from playField, so it
    // must be converted.
    badge->setPosition(playField->convertToNodeSpace(eng::Vec2(x, y)));
    badge->setOpacity(0);
    // A new combo replaces the badge on screen: two badges over each other read as one number.
    while (eng::Node* shown = playField->getChildByName("combo_badge")) shown->removeFromParent();
    badge->setName("combo_badge");
    playField->addChild(badge.get(), kComboBadgeZ);
    // A plain pointer for the call-back: the badge owns its action, and a strong reference inside
    // it would make the badge keep itself alive.
    eng::Node* node = badge.get();
    // Growing for 0.25 s and settling for 0.05 s together last as long as the fade-in beside them.
    badge->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::Sequence::create(eng::ScaleTo::create(0.25f, kComboBadgePeak),
                                                 eng::ScaleTo::create(0.05f, kComboBadgeScale)),
                           eng::FadeIn::create(0.3f)),
        eng::DelayTime::create(kComboBadgeHold), eng::FadeOut::create(0.15f),
        eng::CallFunc::create([node] { node->removeFromParent(); })));
}

// --- effect balls on the chains -----------------------------------------------------------------------

void GameScene::addEffectBall() {
    // Ends the supply at the level's limit and holds back another special while one is pending.
    if (specialsGiven >= specialCount || specialPending) return;
    if (!specialGate->get_rand()) {
        // Each refusal raises the gate: with ballsPerSpecial at 20 it adds 50 against a range of
        // 1000. The test avoids a division by zero.
        if (ballsPerSpecial != 0) specialGate->addpro(static_cast<std::uint32_t>(1000 / ballsPerSpecial));
        return;
    }
    // Draws by number, so the effects meant for the chains have to stay in one unbroken run from
    // EFFECT_BOMB to EFFECT_AIM.
    const int effect = orbela::randomInt(EFFECT_BOMB, EFFECT_AIM);
    // A granted special puts the gate back to its start, and the climb begins again.
    specialGate->setpro(kGateStart);
    specialPending = true;
    specialsGiven += 1;
    const int onChains = getBallSize();
    if (lines.empty() || onChains == 0) return;
    // Every ball may already carry an effect; after this many draws the placement is given up.
    const int tries = 8 * onChains + 16;
    for (int i = 0; i < tries; ++i) {
        GameLine* line = lines[static_cast<std::size_t>(orbela::randomInt(0, static_cast<int>(lines.size()) - 1))];
        // False means this chain took no effect, and the next draw may pick another chain.
        if (line->addRandomEffect(effect)) {
            lessonSpecialBall();
            return;
        }
    }
    eng::log("GameScene: no ball without an effect after %d draws; effect %d not placed", tries, effect);
}

// --- bomb and lightning for the shooters -------------------------------------------------------------------

void GameScene::addSpecailShootBall(int effect) {
    // Effects wait in order of arrival; the job hands out at most one per run.
    specialQueue.push_back(effect);
    startJob("updataSpecailList", 0, &GameScene::updataSpecailList);
}

void GameScene::updataSpecailList(float) {
    // The shooters are busy or absent, so the job stays alive as long as something is queued.
    if (strikeActive || emitters.empty()) {
        if (specialQueue.empty()) stopJob("updataSpecailList");
        return;
    }
    if (specialQueue.empty()) {
        stopJob("updataSpecailList");
        return;
    }
    Emitter* shooter = emitters[static_cast<std::size_t>(orbela::randomInt(0, static_cast<int>(emitters.size()) - 1))];
    // Only a plain ball is changed, so a waiting effect does not wipe out one already loaded.
    // Otherwise the queue stays as it is and the next run draws a shooter again.
    if (shooter->curBall && shooter->curBall->getEffect() == EFFECT_NONE) {
        shooter->curBall->setEffectType(specialQueue.front(), false);
        specialQueue.pop_front();
    }
    if (specialQueue.empty()) stopJob("updataSpecailList");
}

// --- hourglass --------------------------------------------------------------------------------------------

void GameScene::pauseroll() {
    // A second hourglass during the stop is ignored: its own wait would run beside the first,
    // which would end the stop early anyway.
    if (hourglassActive) return;
    playEffect("Sound/shijianqiu.mp3");
    for (GameLine* line : lines) line->pauseroll();
    hourglassActive = true;
    showHourglass();
    // The wait is an action of the level layer, so it stands still when the layer is paused and
    // the stop is not used up meanwhile.
    auto* wait = eng::Sequence::create(eng::DelayTime::create(kHourglassStop),
                                       eng::CallFunc::create([this] { resumeroll(); }));
    wait->setTag(kHourglassWaitTag);
    runAction(wait);
}

void GameScene::showHourglass() {
    eng::Sprite* glass = eng::Sprite::createWithSpriteFrameName("hourglass.png");
    // The picture is mere decoration: without it the chains still stop and start again on time.
    if (!glass) return;
    eng::Size win = winSize();
    glass->setScale(1);
    glass->setPosition(playField->convertToNodeSpace(eng::Vec2(win.width * 0.5f, win.height * 0.5f)));
    glass->setOpacity(0);
    playField->addChild(glass);
    // Gone after 1.1 seconds, however long the chains stand still.
    glass->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::FadeIn::create(0.5f), eng::RotateTo::create(0.5f, 180.0f)), eng::DelayTime::create(0.1f),
        eng::Spawn::create(eng::ScaleTo::create(0.5f, 5.0f), eng::FadeOut::create(0.5f)), eng::RemoveSelf::create()));
}

void GameScene::resumeroll() {
    for (GameLine* line : lines) line->resumeroll();
    hourglassActive = false;
}

// --- steel-ball strike ---------------------------------------------------------------------------------------

void GameScene::strikeEffect() {
    // Only arms the strike; autoShoot fires one ball per tick and clears the flag after the last.
    strikeActive = true;
    startJob("autoShoot", kStrikeTick, &GameScene::autoShoot);
}

void GameScene::autoShoot(float) {
    if (emitters.empty()) return;
    Emitter* shooter = emitters[static_cast<std::size_t>(orbela::randomInt(0, static_cast<int>(emitters.size()) - 1))];
    // The angle follows from the shots already fired: after three it is 135 degrees. When a
    // shooter yields no ball the count stays, so the next tick tries the same angle again.
    const float degrees = static_cast<float>(strikeShots) * kStepDegrees;
    shooter->rotationEmitter(degrees);
    eng::RefPtr<Ball> ball = shooter->getBall(true);
    if (ball) {
        ball->setEffectType(EFFECT_STEEL, false);
        const eng::Size& s = ball->getContentSize();
        // Taken while the ball still hangs in its shooter, because its world position depends on
        // that parent.
        eng::Vec2 world = ball->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
        const float a = degrees * kRadians;
        // Sine before cosine, because degrees count clockwise from straight up: 0 gives (0, 1) and
        // 90 gives (1, 0). The list also keeps a strong reference to the flying ball.
        shotBalls.push_back(Shoot_ball{ball, std::sin(a), std::cos(a)});
        ball->removeFromParentAndCleanup(false);
        ball->setPosition(convertToNodeSpace(world));
        addChild(ball.get());
        startJob("updataShootBall", 0, &GameScene::updataShootBall);
        strikeShots += 1;
        playEffect("Sound/gangzhuqiu.mp3");
    }
    // The count goes back to 0 so that the next strike starts upright, and the shooters are
    // checked for colours that are no longer on the chains.
    if (strikeShots >= kStrikeBalls) {
        stopJob("autoShoot");
        strikeActive = false;
        strikeShots = 0;
        changeEmitterBallType();
    }
}

// --- aim line -------------------------------------------------------------------------------------------------

void GameScene::subLineEffect() {
    for (Emitter* e : emitters) e->addSubline();
    startJob("showSubline", 0, &GameScene::showSubline);
}

void GameScene::showSubline(float dt) {
    // The marks are refreshed on every run, so they keep up with the shooters while the lines are
    // shown.
    for (Emitter* e : emitters) e->updateMarkSymbol();
    sublineTimer += dt;
    if (sublineTimer <= kSublineTime) return;
    // Reset here at the end, since subLineEffect does not touch the timer.
    sublineTimer = 0;
    for (Emitter* e : emitters) e->removeSubline();
    stopJob("showSubline");
}

// --- bomb explosion -------------------------------------------------------------------------------------------

void GameScene::burst(Ball* ball) {
    if (!ball) return;
    // The chains may let go of the bomb while they burst, yet its parent, position and crush are
    // still needed below.
    eng::RefPtr<Ball> bomb(ball);
    // Every chain gets the bomb, not just the one it sat in.
    for (GameLine* line : lines) line->burst(bomb.get());

    // A bomb without a parent gets no blast picture, but the shake, the sound and the crush still
    // follow.
    if (eng::Node* parent = bomb->getParent()) {
        if (eng::Node* blast = chainmedia::animation("FrameAnimation/baozha/baozha.ExportJson", "baozha")) {
            blast->setScale(2);
            blast->setPosition(bomb->getPosition());
            parent->addChild(blast, kExplosionZ);
            // The armature keeps itself alive while its call-back runs; a strong capture here
            // would be a cycle that keeps the blast and the sheet it draws from after the level.
            chainmedia::playOnce(blast, "baozha", [blast] { blast->removeFromParent(); });
        }
    }
    shakeView();
    playEffect("Sound/zhadanqiu.mp3");
    bomb->crush(false, false, nullptr);
    // Comes last, when the burst may have taken the final ball of some colour off the chains.
    changeEmitterBallType();
}

void GameScene::shakeView() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    eng::Camera* camera = scene ? scene->getDefaultCamera() : nullptr;
    if (!camera) return;
    auto* there = eng::MoveBy::create(0.01f, eng::Vec2(5, 5));
    auto* back = eng::MoveBy::create(0.01f, eng::Vec2(-5, -5));
    // Each move is followed by its reverse, so the camera ends where it began: two rounds of four
    // moves, 0.08 seconds in all.
    camera->runAction(eng::Repeat::create(eng::Sequence::create(there, there->reverse(), back, back->reverse()), 2));
}

// --- shooter colours -------------------------------------------------------------------------------------------

int GameScene::getFrontColour() const {
    // Chains differ in length, so the steps left are compared and not the steps made: 900 of 1000
    // leaves 100 and beats 300 of 500, which leaves 200. The result is 0 when the chains are
    // empty, and it can be the rainbow type, which getRandomEmitterBall filters out.
    int colour = 0, closest = 0;
    for (GameLine* line : lines) {
        if (line->balls.empty()) continue;
        const Ball* front = line->balls.front().get();
        const int left = line->stepCount() - front->step;  // steps the front ball still has to go
        if (colour == 0 || left < closest) {
            colour = front->getType();
            closest = left;
        }
    }
    return colour;
}

// Repeats are kept: a colour reported by two chains stands in the list twice and is drawn more
// often.
std::vector<int> GameScene::getTypes() const {
    std::vector<int> types;
    for (GameLine* line : lines) {
        std::vector<int> own = line->getTypes();
        types.insert(types.begin(), own.begin(), own.end());
    }
    return types;
}

Ball* GameScene::getRandomEmitterBall() {
    int colour = 0;
    // At least 1, so that the draws from 1 to colours keep a valid range.
    const int colours = std::max(1, record_->colorCount);
    // Only a helped try draws for the front colour, so another try's draws stay as they were.
    const int front = retrySteps > 0 ? getFrontColour() : 0;
    // The order sets the priority: rainbow first, then the front colour of a helped try, then a
    // colour from the chains, and last any colour of the level.
    if (rainbowGate->get_rand()) {
        colour = BALL_RAINBOW;
    } else if (front > 0 && front != BALL_RAINBOW &&
               eng::randomUnit(orbela::randomEngine()) < retryhelp::frontShare(retrySteps)) {
        colour = front;
    } else if (isNeedAssignShootBall()) {
        std::vector<int> types = getTypes();
        colour = types.empty() ? orbela::randomInt(1, colours)
                               : types[static_cast<std::size_t>(orbela::randomInt(0, static_cast<int>(types.size()) - 1))];
    } else {
        colour = orbela::randomInt(1, colours);
    }
    Ball* ball = Ball::create(colour, 0, EFFECT_NONE, false);
    if (ball) ball->setRotation(-90.0f);
    return ball;
}

// Swaps out shooter balls whose colour has left the chains. With 2 and 5 on the chains, a loaded 3
// becomes one of them, while a loaded 5 or a rainbow ball stays.
void GameScene::changeEmitterBallType() {
    if (!isNeedAssignShootBall()) return;
    std::vector<int> types = getTypes();
    int a = 0, b = 0;
    if (!types.empty()) {
        const int last = static_cast<int>(types.size()) - 1;
        a = types[static_cast<std::size_t>(orbela::randomInt(0, last))];
        b = types[static_cast<std::size_t>(orbela::randomInt(0, last))];
    } else {
        // Empty chains offer no colours, so the level's own weights from initRand decide.
        a = colourPicker->get_rand_index();
        b = colourPicker->get_rand_index();
    }
    // All shooters share the two draws: replaced current balls take a and replaced next balls take
    // b.
    for (Emitter* e : emitters) {
        // With no colour to give (no weights and empty chains) the balls keep theirs.
        if (a > 0 && e->curBall && !contains(types, e->curBall->getType()) && e->curBall->getType() != BALL_RAINBOW)
            e->changeCurBall(a);
        if (b > 0 && e->nextBall && !contains(types, e->nextBall->getType()) && e->nextBall->getType() != BALL_RAINBOW)
            e->chagerNextBall(b);
    }
}

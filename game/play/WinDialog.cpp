/*
 * Builds the win dialog in small steps, shows a level's result and leads on to the next screen.
 * The steps can run ahead of the win or all at once; open completes any that are left, pays the
 * gold and experience into the profile, and starts the opening. From then on the counting is only
 * display: two repeating actions raise the figures, and the experience one replays the gain level
 * by level in barLevel, barExp and expBefore. finishExp settles that count, unlocks the buttons
 * and, if a player level was passed, puts the level-up plate on top. The buttons do nothing while
 * buttonsEnabled is false.
 */
#include "game/play/WinDialog.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/popup/CountUp.h"
#include "game/popup/PopupTexts.h"
#include "game/data/swCsvMgr.h"
#include "game/popup/PopupButtons.h"
#include "game/host/LoginScene.h"
#include "game/play/GameScene.h"
#include "game/play/LevelTicket.h"
#include "game/profile/PlayerInfo.h"
#include "game/screens/LevelUpDialog.h"
#include "game/sound/SoundManager.h"

namespace {
// A pattern with a single %d just leaves b unused. Two ints of 11 characters and a slash need 23,
// so the patterns used here fit the buffer; snprintf would cut a longer text.
std::string format(const char* pattern, int a, int b = 0) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

int needExp(int level) { return swCsvMgr::getInstance()->GetCsvLevel()->GetNeedExp(level); }

// A name that is absent from the layout, or is not a Text, is passed over, so the dialog still
// works without that label.
void setText(eng::Node* root, const char* name, const std::string& text) {
    if (auto* label = dynamic_cast<eng::ui::Text*>(seek(root, name))) label->setString(text);
}
}  // namespace

// The checks run left to right, so open, the only part that pays, is reached only once everything
// is built.
WinDialog* WinDialog::create(int levelId, int score, int expGain, int goldGain) {
    WinDialog* dialog = createReady(levelId);
    return dialog && dialog->buildAll() && dialog->open(levelId, score, expGain, goldGain) ? dialog : nullptr;
}

// The id is kept for the last build step, which looks up the level's best score; with 0 that
// figure waits for open.
WinDialog* WinDialog::createReady(int id) {
    WinDialog* dialog = eng::createAutoreleased<WinDialog>();
    if (dialog) dialog->levelId = id;
    return dialog;
}

// Goes on from whatever step was reached earlier. Each success adds one step and a failure ends
// the loop.
bool WinDialog::buildAll() {
    while (!isBuilt())
        if (!buildStep()) return false;
    return true;
}

// Runs the one step that builtSteps_ points at and counts it only when it is done. Only the first
// step can fail, and failed_ makes that final, so later calls do not try the frame again.
bool WinDialog::buildStep() {
    if (failed_) return false;
    if (isBuilt()) return true;
    switch (builtSteps_) {
        case 0:
            if (!frame_.build(this, popups::kWinDialog)) {
                failed_ = true;
                return false;
            }
            if (auto* box = dynamic_cast<eng::ui::ImageView*>(seek(frame_.root, "Image_13")))
                box->loadTexture("temp/winscorebox.png");
            break;
        case 1:
            if (frame_.panel)
                popuptexts::addTitle(frame_.panel, popuptexts::kWinTitle, frame_.panel->getContentSize().width * 0.5f,
                                     frame_.panel->getContentSize().height - 40);
            break;
        case 2: {
            eng::Node* root = frame_.root;
            swCsvLanguage* texts = swCsvMgr::getInstance()->GetCsvLanguage();
            setText(root, "score_text", texts->getByID(5));
            setText(root, "b_score_text", texts->getByID(6));
            if (auto* star = dynamic_cast<eng::ui::Text*>(seek(root, "exp_title"))) {
                star->setString(texts->getByID(popuptexts::kWinExp));
                popuptexts::fitWidth(star, kExpTitleWidth);
            }
            // White on the light blue bar reads only inside a thick dark ring.
            if (auto* figure = dynamic_cast<eng::ui::Text*>(seek(root, "exp")))
                figure->enableOutline(eng::Color4B(14, 34, 78, 255),
                                      popuptexts::buttonOutlineFor(figure->getFontSize()) + 1);
            if (frame_.panel && seek(root, "gold_image") && seek(root, "exp_image")) {
                // The slash comes just before 0 in the character codes, so its glyph is the
                // strip's first cell and the digits follow. That is why the figures are written as
                // "/%d".
                goldNumber = eng::ui::TextAtlas::create("/0123456789", "temp/exp_number.png", 25, 41, "/");
                expNumber = eng::ui::TextAtlas::create("/0123456789", "temp/exp_number.png", 25, 41, "/");
                if (goldNumber && expNumber) {
                    goldNumber->setName("goldNumber");
                    expNumber->setName("expNumber");
                    frame_.panel->addChild(goldNumber);
                    frame_.panel->addChild(expNumber);
                } else {
                    // The two figures exist together or not at all, and the code that writes them
                    // checks for null.
                    goldNumber = expNumber = nullptr;
                }
            }
            expBar = dynamic_cast<eng::ui::LoadingBar*>(seek(root, "bar"));
            wireButton(seek(root, "restart"), [this] { replayTouch(this, TouchEventType::ENDED); });
            wireButton(seek(root, "appwall"), [this] { homeTouch(this, TouchEventType::ENDED); });
            wireButton(seek(root, "nextgame"), [this] { nextTouch(this, TouchEventType::ENDED); });
            break;
        }
        case 3: {
            // Written again as the dialog opens: the same words cost nothing then.
            PlayerInfo* player = PlayerInfo::getInstance();
            if (levelId > 0) setText(frame_.root, "bestscore", format("%d", player->getMapScore(levelId)));
            setText(frame_.root, "exp", format("%d/%d", player->getExp(), needExp(player->getLevel())));
            break;
        }
    }
    ++builtSteps_;
    return true;
}

bool WinDialog::open(int id, int points, int exp, int gold) {
    // Refusing a second call is what keeps the gold and experience from being paid twice.
    if (opened_ || !buildAll()) return false;
    opened_ = true;
    levelId = id;
    score = points;
    expGain = exp;
    goldGain = gold;
    if (eng::Scene* running = eng::Director::getInstance()->getRunningScene())
        levelLayer = dynamic_cast<GameScene*>(running->getChildByName("GameScene"));

    PlayerInfo* player = PlayerInfo::getInstance();
    // Both values must be read before addExp changes them: the bar starts from the old experience,
    // and the level comparison below needs the old level.
    expBefore = player->getExp();
    levelBefore = player->getLevel();
    player->addMoney(goldGain);
    player->addExp(expGain);
    // If the gain passes a player level, the buttons stay locked until finishExp, so the player
    // cannot leave before the level-up plate appears.
    buttonsEnabled = levelBefore >= player->getLevel();
    barLevel = levelBefore;
    barExp = shownExp = shownGold = 0;

    eng::Node* root = frame_.root;
    setText(root, "score", format("%d", score));
    // Takes the higher of the two, so a new best shows correctly whether or not the profile has
    // stored it yet.
    setText(root, "bestscore", format("%d", std::max(player->getMapScore(levelId), score)));
    placeFigures();
    const int need = needExp(levelBefore);
    if (expBar) expBar->setPercent(need > 0 ? static_cast<float>(expBefore) / need * 100.0f : 0);
    setText(root, "exp", format("%d/%d", expBefore, need));
    frame_.startOpening([this] { showCallFun(); });
    return true;
}

WinDialog* WinDialog::openForLevel(int id, int points, int exp, int gold) {
    GameScene* level = nullptr;
    if (eng::Scene* running = eng::Director::getInstance()->getRunningScene())
        level = dynamic_cast<GameScene*>(running->getChildByName("GameScene"));
    WinDialog* dialog = level ? level->takeWinDialog() : nullptr;
    // Without a level in the running scene, or without a dialog kept by it, one is built on the
    // spot.
    if (!dialog) return create(id, points, exp, gold);
    return dialog->open(id, points, exp, gold) ? dialog : nullptr;
}

// The gold and experience figures side by side, centred under the panel as wide as the gains make
// them; they count up from nothing.
void WinDialog::placeFigures() {
    eng::ui::Widget* back = frame_.panel;
    eng::Node* goldImage = seek(frame_.root, "gold_image");
    eng::Node* expImage = seek(frame_.root, "exp_image");
    if (!back || !goldImage || !expImage || !goldNumber || !expNumber) return;
    goldNumber->setPosition(goldImage->getPosition());
    expNumber->setPosition(expImage->getPosition());
    // The full gains are written first only to measure their final width; the figures go back to
    // zero at the end, so nothing shifts while they count.
    goldNumber->setString(format("/%d", goldGain));
    expNumber->setString(format("/%d", expGain));

    const float W = back->getContentSize().width;
    const float g = goldImage->getContentSize().width * goldImage->getScaleX();
    const float gw = goldNumber->getContentSize().width;
    const float e = expImage->getContentSize().width;
    const float ew = expNumber->getContentSize().width;
    // What the row leaves free of the panel's width, shared equally by both sides. With W 600, g
    // 60, gw 100, e 50 and ew 75 the row is 335, h is 265, and the row runs from 132.5 to 467.5.
    const float h = W - (g + 10 + gw + 40 + e + ew);
    goldImage->setPositionX(h / 2 + goldImage->getContentSize().width / 2);
    goldNumber->setPositionX(h / 2 + g + 10 + gw / 2);
    expImage->setPositionX(h / 2 + g + 10 + gw + 40 + e / 2);
    expNumber->setPositionX(h / 2 + g + 10 + gw + 40 + e + ew / 2);
    goldNumber->setString("/0");
    expNumber->setString("/0");
}

void WinDialog::showCallFun() {
    if (expGain > 0 && expBar) {
        // The bar carries this action and is passed to the callback, which lets finishExp stop it
        // through that node.
        expBar->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(kCountTick), eng::CallFuncN::create([this](eng::Node* n) { scheduleShowExpEffect(n); }))));
        progressSoundId = static_cast<int>(SoundManager::getInstance()->playEffectSound("Sound/progress.mp3"));
    }
    if (goldGain > 0) {
        if (eng::Node* goldImage = seek(frame_.root, "gold_image"))
            goldImage->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::DelayTime::create(kCountTick),
                eng::CallFuncN::create([this](eng::Node* n) { scheduleShowGoldEffect(n); }))));
    }
}

void WinDialog::scheduleShowGoldEffect(eng::Node* node) {
    countup::tick(shownGold, goldGain, node);
    if (goldNumber) goldNumber->setString(format("/%d", shownGold));
}

// Each tick first draws what the last one counted, then adds up to stepOf(expGain) points one at a
// time. From 90 of 100 with a gain of 25 and 5 points a tick, the ticks draw 90, 95 and 100; the
// third then rolls over to the next level at 0, and the other 15 points follow.
void WinDialog::scheduleShowExpEffect(eng::Node* node) {
    const int need = needExp(barLevel);
    if (expNumber) expNumber->setString(format("/%d", shownExp));
    expBar->setPercent(need > 0 ? static_cast<float>(barExp + expBefore) / need * 100.0f : 100.0f);
    setText(frame_.root, "exp", format("%d/%d", barExp + expBefore, need));

    const int rounds = countup::stepOf(expGain);
    for (int i = 0; i < rounds; ++i) {
        if (expBar->getPercent() >= 100.0f) {
            // What the bar counted past the full mark belongs to the next level.
            barExp = std::max(0, barExp + expBefore - need);
            barLevel += 1;
            expBefore = 0;
            expBar->setPercent(0);
            // The rollover uses up the rest of its tick, so the next one starts by drawing the
            // empty bar against the new level's need.
            if (shownExp < expGain) return;
            finishExp(node);
            return;
        }
        if (shownExp >= expGain) {
            finishExp(node);
            return;
        }
        shownExp += 1;
        barExp += 1;
        // A bar that fills mid-tick shows full for one tick before it rolls over, never past its mark.
        if (barExp + expBefore >= need) return;
    }
}

void WinDialog::finishExp(eng::Node* node) {
    shownExp = expGain;
    // The bar's fill is read once per tick, so a level passed within the last tick is settled
    // here: the plate must announce the level the profile has reached.
    for (int need = needExp(barLevel); need > 0 && barLevel < PlayerInfo::kMaxLevel && barExp + expBefore >= need;
         need = needExp(barLevel)) {
        // The remainder is taken before expBefore is cleared: 130 points against a need of 100
        // leave 30, and if the next level needs 200 the loop ends there.
        barExp = barExp + expBefore - need;
        expBefore = 0;
        ++barLevel;
    }
    if (expBar) {
        const int need = needExp(barLevel);
        expBar->setPercent(need > 0 ? static_cast<float>(barExp + expBefore) / need * 100.0f : 100.0f);
        setText(frame_.root, "exp", format("%d/%d", barExp + expBefore, need));
    }
    if (expNumber) expNumber->setString(format("/%d", shownExp));
    // Without this the repeating action would come back a tick later and finish the count again,
    // with a second plate.
    node->stopAllActions();
    if (progressSoundId > 0) SoundManager::getInstance()->stopEffectSound(static_cast<uint32_t>(progressSoundId));
    progressSoundId = -1;
    buttonsEnabled = true;
    if (levelBefore < barLevel) {
        int gold = 0;
        // Adds the reward of each level left behind, not of the one reached: going from 3 to 5
        // sums the rows of 3 and 4.
        for (int level = levelBefore; level < barLevel; ++level)
            gold += swCsvMgr::getInstance()->GetCsvLevel()->GetRewardMoney(level);
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        if (LevelUpDialog* plate = running ? LevelUpDialog::create(barLevel, levelBefore, gold, this) : nullptr) {
            // The plate opens over this dialog, which its mask dims: the bare level never shows.
            running->addChild(plate, 999);
        }
    }
}

void WinDialog::leave(int target, int id) {
    eng::RefPtr<eng::Node> keep(this);  // the button that called is ours
    if (levelLayer) levelLayer->HideGameLine();
    removeFromParent();
    LoginScene::showCountfullAdv(target, id);
}

void WinDialog::replayTouch(eng::Ref*, TouchEventType type) {
    // The level to replay is read from the level layer, so without one the button does nothing.
    if (type != TouchEventType::ENDED || !buttonsEnabled || !levelLayer) return;
    const int id = levelLayer->levelId;
    // The ticket is asked for before anything closes, so a refusal leaves the dialog open with its
    // other buttons usable.
    if (!takeLevelTicket(id, 0)) return;
    leave(3, id);
}

void WinDialog::homeTouch(eng::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED || !buttonsEnabled) return;
    leave(2, 1);
}

void WinDialog::nextTouch(eng::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED || !buttonsEnabled) return;
    const int next = (levelLayer ? levelLayer->levelId : levelId) + 1;
    // The next level needs both a row in the section table and to be unlocked in the profile;
    // otherwise the scene is popped and no ticket is taken.
    if (swCsvMgr::getInstance()->GetCsvSection()->GetByID(next) && PlayerInfo::getInstance()->isMapUnlock(next)) {
        if (!takeLevelTicket(next, 0)) return;
        leave(3, next);
        return;
    }
    eng::Director::getInstance()->popScene();
}

void WinDialog::animationClose() { frame_.close(); }

/*
 * Builds a ball from child nodes and keeps them in step with its colour, effect and place on a
 * path. init makes the rolling body first, since setType tints it, and stores animateIcon before
 * setEffectType reads it. Steps come from outside through setStep or setStepOn; while special roll
 * is on, a per-frame job turns the change since lastStep into a roll direction and speed. A second
 * job adds up effectTime, blinks the icon and clears the effect. crush fades the ball out and
 * takes it off its parent.
 */
#include "game/chain/Ball.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/anim/AnimationDataManager.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Program.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/time/Actions.h"
#include "game/chain/ChainMedia.h"
#include "game/chain/ColourSymbol.h"
#include "game/chain/GameLine.h"
#include "game/chain/MapData.h"
#include "game/profile/PlayerInfo.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr const char* kRollFile = "FrameAnimation/roll/roll.csb";
constexpr const char* kGlowFile = "FrameAnimation/specialeffect/specialeffect.ExportJson";
constexpr const char* kEffectJob = "updateEffectTime";
constexpr const char* kRollJob = "updataRoll";
constexpr const char* kShadowFrame = "shadow.png";

eng::Color3B tintOf(int type) { return PlayerInfo::getInstance()->getColor(type); }
}  // namespace

bool Ball::keepRecolourSources() {
    eng::Director* d = eng::Director::getInstance();
    auto* recolour = dynamic_cast<eng::RecolourProgram*>(d->getProgramCache()->getProgram(eng::RecolourProgram::kName));
    eng::AnimationDataManager* animations = d->getAnimationDataManager();
    if (!animations->getAnimationData("roll") && !animations->isFileLoaded(kRollFile) &&
        d->getFileUtils()->isFileExist(kRollFile))
        animations->addAnimationFile(kRollFile);
    const auto roll = animations->getAnimationData("roll");
    if (!recolour || !roll) return false;
    std::set<std::string> frames{kShadowFrame};
    // Walks the movements, their frames and the parts shown in each. The set drops repeats, so a
    // picture used by several movements is handed over once.
    for (const eng::MovementData& movement : roll->movements)
        for (const auto& shown : movement.frames)
            for (const auto& [part, display] : shown)
                if (!display.frame.empty()) frames.insert(display.frame);
    eng::Texture* sheet = nullptr;
    for (const std::string& name : frames) {
        eng::SpriteFrame* frame = d->getSpriteFrameCache()->getSpriteFrameByName(name);
        if (!frame) continue;  // said once by whoever shows it
        // Frames on several pictures: none is marked, each keeps its pixels as before.
        if (sheet && frame->getTexture() != sheet) return false;
        sheet = frame->getTexture();
        if (!recolour->keepSource(sheet, frame->getRect())) return false;
    }
    if (!sheet) return false;
    // Reached only after every frame found was kept; releasing earlier would lose the texels of
    // frames still to come.
    sheet->setPixelsReleasable(true);
    return true;
}

Ball* Ball::create(int type, float step, int effect, bool animateIcon) {
    return eng::createAutoreleased<Ball>(type, step, effect, animateIcon);
}

// Missing art does not fail init: a ball without a body or shadow still runs. The ball gets a step
// but no position here, so the caller has to place it.
bool Ball::init(int type_, float step_, int effect_, bool animateIcon_) {
    if (!Node::init()) return false;
    rollBody = chainmedia::animation(kRollFile, "roll");
    rollPlayer_ = chainmedia::player(rollBody);
    if (rollBody) chainmedia::animPlay(rollBody, "rollFront", true);
    animateIcon = animateIcon_;
    setType(type_);
    if (rollBody) {
        chainmedia::useRecolour(rollBody);
        rollBody->setScale(0.89f);
        addChild(rollBody, 1);
    }
    shadow = chainmedia::frameSprite(kShadowFrame);
    if (shadow) {
        chainmedia::useRecolour(shadow);
        addChild(shadow, 0);
        shadow->setPosition(-2, 2);
        shadow->setScale(0.99f);
    }
    // Every new ball starts its effect clock, whatever its effect.
    setEffectType(effect_, true);
    crushing = false;
    step = lastStep = static_cast<int>(step_);
    return true;
}

// Adds the rainbow mark but never takes it away. A ball that stops being rainbow has to go through
// changeType, which removes the mark first.
void Ball::setType(int type_) {
    type = type_;
    if (type == BALL_RAINBOW && !rainbowMark) {
        rainbowMark = chainmedia::frameSprite("caiqiu.png");
        if (rainbowMark) addChild(rainbowMark, 100);
    }
    if (rollBody) chainmedia::animSetColor(rollBody, tintOf(type));
    updateSymbol();
}

void Ball::updateSymbol() {
    const bool wanted = ColourSymbol::frameOf(type) && PlayerInfo::getInstance()->getColourSymbols();
    if (!wanted) {
        if (colourSymbol) colourSymbol->removeFromParent();
        colourSymbol = nullptr;
        return;
    }
    // A failed setType keeps the old shape, which would stand for the wrong colour, so the symbol
    // is dropped and a new one tried below.
    if (colourSymbol && !colourSymbol->setType(type)) {
        colourSymbol->removeFromParent();
        colourSymbol = nullptr;
    }
    if (!colourSymbol) {
        colourSymbol = ColourSymbol::create(type);
        if (!colourSymbol) return;
        addChild(colourSymbol, 90);
    }
    const bool iconShown = effectIcon != nullptr;
    colourSymbol->setScale(iconShown ? 0.6f : 1.0f);
    colourSymbol->setPosition(iconShown ? eng::Vec2(15, -15) : eng::Vec2());
}

void Ball::changeType(int type_) {
    if (type_ == type) return;
    if (type == BALL_RAINBOW && rainbowMark) {
        rainbowMark->removeFromParent();
        rainbowMark = nullptr;
    }
    setType(type_);
}

// With restartClock false, effectTime and the job are left alone. Once an effect has run out the
// job is gone, so a new effect needs true to get its 15 seconds and its end.
void Ball::setEffectType(int effect_, bool restartClock) {
    effect = effect_;
    addEffectSp();
    if (restartClock) {
        effectTime = 0;
        if (!isScheduled(kEffectJob)) schedule([this](float dt) { updateEffectTime(dt); }, kEffectJob);
    }
}

void Ball::addEffectSp() {
    iconBlinking = false;
    if (effectIcon) {
        effectIcon->removeFromParent();
        effectIcon = nullptr;
    }
    if (effectAnim) {
        effectAnim->removeFromParent();
        effectAnim = nullptr;
    }
    if (effect == EFFECT_NONE) {
        if (colourSymbol) updateSymbol();
        return;
    }
    effectAnim = chainmedia::animation(kGlowFile, "specialeffect");
    if (effectAnim) {
        chainmedia::animPlay(effectAnim, "Animation1", true);
        addChild(effectAnim);
    }
    if (const char* icon = effectIconFrame(effect)) effectIcon = chainmedia::frameSprite(icon);
    if (colourSymbol) updateSymbol();
    if (!effectIcon) return;
    addChild(effectIcon, 100);
    if (animateIcon) {
        effectIcon->setScale(3);
        // The pop-in, then a slow blink for as long as the icon shows.
        eng::Node* icon = effectIcon;
        // One round of the pulse takes 0.8 + 0.8 + 0.5 = 2.1 seconds. Pop-in and pulse both run on
        // the icon itself, so updateEffectTime can end them with one stopAllActions.
        icon->runAction(eng::Sequence::create(
            eng::EaseBackOut::create(eng::ScaleTo::create(0.5f, 1.0f)), eng::CallFunc::create([icon] {
                // A gentle pulse: the icon never fades out of sight.
                icon->runAction(eng::RepeatForever::create(eng::Sequence::create(
                    eng::FadeTo::create(0.8f, 170), eng::FadeTo::create(0.8f, 255), eng::DelayTime::create(0.5f))));
            })));
    }
}

// From 13 to 15 seconds the icon blinks at 0.2 seconds a round, about ten times; past 15 the
// effect is cleared. iconBlinking lets the blink start once, as restarting it each frame would
// never let a fade finish.
void Ball::updateEffectTime(float dt) {
    effectTime += dt;
    if (effectTime > kEffectLife) {
        setEffectType(EFFECT_NONE, false);
        unschedule(kEffectJob);
    } else if (effectTime > kEffectBlink && !iconBlinking && effectIcon) {
        iconBlinking = true;
        effectIcon->stopAllActions();
        effectIcon->setOpacity(255);
        effectIcon->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::FadeOut::create(0.1f), eng::FadeIn::create(0.1f))));
    }
}

// Without a GameLine parent that has a path, only the number is stored; position and rotation stay
// as they are.
void Ball::setStep(int s, bool place) {
    auto* line = dynamic_cast<GameLine*>(getParent());
    if (!line || !line->mapData) {
        step = s;
        return;
    }
    setStepOn(line->mapData, s, place);
}

void Ball::setStepOn(const MapData* map, int s, bool place) {
    step = s;
    const eng::Vec2 d = map->getrotation(s);
    if (place) setPosition(map->getPos(s));
    // The minus turns a counterclockwise angle into the clockwise one nodes use: a path direction
    // of (0, 1) gives -90 degrees. The turn is applied even when place is false.
    setRotation(-std::atan2(d.y, d.x) * kRadToDeg);
}

void Ball::setSpecialRoll(bool on) {
    specialRoll = on;
    if (on) {
        // Steps taken while the job was off are forgotten, or the first tick would roll them all
        // at once.
        lastStep = step;
        if (!isScheduled(kRollJob)) schedule([this](float dt) { updataRoll(dt); }, kRollJob);
    } else {
        unschedule(kRollJob);
    }
}

void Ball::updataRoll(float) {
    const int delta = step - lastStep;
    // The speed follows the steps per tick, not dt: 5 steps give 5 / 157.08 * 600, about 19.1.
    const float speedScale = static_cast<float>(std::abs(delta)) / kRim * 600.0f;
    if (delta >= 1)
        rollFront(speedScale);
    else if (delta == 0)
        pauseRoll();
    else
        rollBack(speedScale);
    lastStep = step;
}

// With a raw duration of 30, frame 10 gives 30 - 10 - 1 = 19, and frame 40 gives 60 - 40 - 1 = 19
// too. The result stays within 0 to 29 as long as current is below twice the duration.
int Ball::mirroredFrame(int current, int rawDuration) {
    return current < rawDuration ? rawDuration - current - 1 : 2 * rawDuration - current - 1;
}

void Ball::playRoll(const std::string& movement, float speedScale) {
    eng::ArmatureAnimation* roll = rollPlayer_;
    if (!roll) return;
    roll->setSpeedScale(speedScale);
    if (roll->getCurrentMovementID() != movement) {
        // Read before stop and play, which would lose the frame the turn has to continue from.
        const int frame = mirroredFrame(roll->getCurrentFrameIndex(), roll->getRawDuration());
        roll->stop();
        roll->play(movement, 1);
        roll->gotoAndPlay(frame);
    } else if (roll->isPaused()) {
        roll->resume();
    }
}

void Ball::rollFront(float speedScale) {
    static const std::string front = "rollFront";
    playRoll(front, speedScale);
}

void Ball::rollBack(float speedScale) {
    static const std::string back = "rollBack";
    playRoll(back, speedScale);
}

void Ball::pauseRoll() {
    if (rollPlayer_) rollPlayer_->pause();
}
// The fire and the popup are not children of the ball, which leaves after 0.2 seconds while the
// popup runs for 1.2. Both take the ball's position in its parent unchanged, so a host should
// share that space.
void Ball::crush(bool scorePopup, bool withParticles, eng::Node* host) {
    crushing = true;
    eng::Node* parent = getParent();
    if (withParticles) {
        const eng::Color4F tint(tintOf(type), 1.0f);
        if (eng::Node* fire = chainmedia::particles("particles/fire.plist", tint, tint)) {
            fire->setPosition(getPosition());
            if (host)
                host->addChild(fire, 1, 1);
            else if (parent)
                parent->addChild(fire, 100);
        }
    }
    if (scorePopup && parent) {
        if (eng::Node* popup = chainmedia::pictureSprite("temp/add10.png")) {
            parent->addChild(popup, 10000);
            popup->setPosition(getPosition());
            popup->setOpacity(0);
            popup->setScale(0.8f);
            popup->runAction(eng::Sequence::create(
                eng::FadeIn::create(0.1f),
                 eng::EaseBackInOut::create(eng::MoveBy::create(0.5f, eng::Vec2(0, 50))),
                 eng::DelayTime::create(0.5f), eng::FadeOut::create(0.1f), eng::RemoveSelf::create()));
        }
    }
    enableCascadeOpacityInTree();
    if (rollBody) chainmedia::animStop(rollBody);
    runAction(eng::Sequence::create(eng::FadeOut::create(0.2f), eng::CallFunc::create([this] {
                                         crushing = false;
                                         // Comes last because leaving the parent may release the
                                         // ball, after which its members must not be touched.
                                         removeFromParent();
                                     })));
}

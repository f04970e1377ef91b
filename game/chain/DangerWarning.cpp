#include "game/chain/DangerWarning.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "game/chain/ChainMedia.h"
#include "game/chain/GameLine.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"

namespace {
constexpr const char* kJob = "dangerWarning";
constexpr int kGlowZ = 1;  // over the track, under the balls and the end marker
}  // namespace

int DangerWarning::zoneSteps(int pathSteps) {
    return std::clamp(static_cast<int>(pathSteps * kShare), kLeastSteps, kMostSteps);
}

DangerWarning* DangerWarning::attach(GameLine* line, const eng::Vec2& endPosition) {
    if (!line || line->stepCount() <= 0 || !PlayerInfo::getInstance()->getDangerWarning()) return nullptr;
    DangerWarning* warning = eng::createAutoreleased<DangerWarning>(line, endPosition);
    if (!warning) return nullptr;
    line->addChild(warning, kGlowZ);
    // Loaded with the level, not on the first beat.
    if (eng::AudioEngine* audio = SoundManager::getInstance()->getAudioEngine()) audio->preloadEffect(kSound);
    // On the chain's own clock: a paused chain stops its warning with it.
    line->schedule([warning](float dt) { warning->tick(dt); }, kJob);
    return warning;
}

bool DangerWarning::init(GameLine* line, const eng::Vec2& endPosition) {
    if (!Node::init()) return false;
    line_ = line;
    setName(kName);
    end_ = endPosition;
    return true;
}

float DangerWarning::beatPeriod() const { return kSlowBeat + (kFastBeat - kSlowBeat) * intensity_; }

void DangerWarning::stop() {
    intensity_ = 0;
    phase_ = 0;
    if (glow_) glow_->setVisible(false);
}

float DangerWarning::intensityOf(const GameLine* line) {
    Ball* front = line->frontBall();
    // Only a chain still on its way warns: not one that has run out, is cleared or sweeps to a win.
    const bool rolling = line->state == 2 || line->state == 3;
    const int zone = zoneSteps(line->stepCount());
    const int left = front ? line->stepCount() - front->getStep() : zone;
    if (!rolling || left >= zone) return 0;
    return std::clamp(1.0f - static_cast<float>(std::max(left, 0)) / static_cast<float>(zone), 0.01f, 1.0f);
}

void DangerWarning::tick(float dt) {
    const float now = intensityOf(line_);
    if (now == 0) {
        stop();
        return;
    }
    const bool starting = intensity_ == 0;
    intensity_ = now;
    if (starting) {
        phase_ = 0;
    } else {
        phase_ += dt / beatPeriod();
    }
    if (starting || phase_ >= 1.0f) {
        if (!starting) phase_ -= std::floor(phase_);
        if (mostInDanger()) {
            SoundManager::getInstance()->playEffectSound(kSound);
            ++beats_;
        }
    }
    if (!glow_ && !glowMissing_) {
        glow_ = chainmedia::frameSprite("danger_glow.png");
        glowMissing_ = !glow_;
        if (glow_) {
            glow_->setPosition(end_);
            addChild(glow_);
        }
    }
    if (!glow_) return;
    // A beat: the ring flares and swells, then sinks back to a glow that deepens as the end nears.
    const float beat = std::exp(-5.0f * phase_);
    glow_->setVisible(true);
    glow_->setOpacity(static_cast<uint8_t>(std::clamp(60.0f + 100.0f * intensity_ + 95.0f * beat, 0.0f, 255.0f)));
    glow_->setScale(0.85f + 0.25f * intensity_ + 0.2f * beat);
}

bool DangerWarning::mostInDanger() const {
    eng::Node* field = line_->getParent();
    if (!field) return true;
    bool before = true;  // siblings before this chain win a tie
    for (eng::Node* child : field->getChildren()) {
        if (child == line_) {
            before = false;
            continue;
        }
        auto* line = dynamic_cast<GameLine*>(child);
        if (!line || !line->getChildByName(kName)) continue;
        const float other = intensityOf(line);
        if (before ? other >= intensity_ : other > intensity_) return false;
    }
    return true;
}

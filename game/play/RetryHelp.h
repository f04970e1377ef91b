#pragma once
// A way through for a player who keeps failing a level: from the third fail in a row of the same
// level on, each next try of it starts its chains a little slower and deals the shooters the colour
// at the front of the chains a little more often; each further fail adds a step, up to a limit that
// still leaves the level a game to win. A win of the level ends it. Nothing on screen says so.
namespace retryhelp {

constexpr int kFailsBeforeHelp = 3;  // the try after the third fail in a row is the first one helped
constexpr int kMostSteps = 5;
constexpr float kSlowerPerStep = 0.04f;    // of the chains' push speed
constexpr float kFrontShareFirst = 0.10f;  // of the shooters' new balls that take the front colour
constexpr float kFrontSharePerStep = 0.05f;

// The steps of help for a level failed `streak` times since it was last won.
constexpr int stepsFor(int streak) {
    return streak < kFailsBeforeHelp ? 0 : (streak - kFailsBeforeHelp + 1 < kMostSteps ? streak - kFailsBeforeHelp + 1 : kMostSteps);
}
// What the chains' push speed is multiplied by: 0.96 at the first step, 0.80 at the last.
constexpr float speedFactor(int steps) { return 1.0f - kSlowerPerStep * static_cast<float>(steps); }
// The share of the shooters' new balls that take the colour of the chain nearest its end: 0 without
// help, 0.10 at the first step, 0.30 at the last.
constexpr float frontShare(int steps) {
    return steps <= 0 ? 0.0f : kFrontShareFirst + kFrontSharePerStep * static_cast<float>(steps - 1);
}

}  // namespace retryhelp

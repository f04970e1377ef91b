#pragma once
// The level layer's state. The gaps in the numbering are kept: other screens read these values.
enum class PlayState : int {
    Created = 0,        // built, not yet prepared
    Preparing = 1,      // the 1 s lead-in and the chains' entry effects
    Prepared = 2,       // every chain's fast roll-in has begun
    Rolling = 3,        // every chain pushes; the only state that takes aim and shots
    Failing = 4,        // lost: the chains run out
    FailEnd = 7,        // every chain has run out
    Won = 8,            // every chain finished its win sweep
    ContinueOffer = 9,  // a chain reached its end and a continue is offered
};

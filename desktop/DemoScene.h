#pragma once
// The engine's show-case: recoloured balls, text in Latin and Chinese with outline and shadow, a digit
// counter, a radial gauge, a lightening flash and a clipped scrolling strip. Everything it draws is
// made here, so it runs without the asset tree; frames of the sprite sheet are added when it loads.
#include "engine/scene/Scene.h"

namespace demo {

// Builds the scene for a window of the director's current size.
eng::Scene* createDemoScene();

}  // namespace demo

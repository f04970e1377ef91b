/*
 * Brings volumes into 0..1, with NaN tested first and turned into silence.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

namespace eng {

float clampVolume(float volume) {
    if (std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace eng

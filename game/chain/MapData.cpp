/*
 * Looks up a path step's position or rotation by index; off the path these become kOffPath and
 * zero.
 */
#include "game/chain/MapData.h"

MapData* MapData::create() { return eng::createAutoreleased<MapData>(); }

eng::Vec2 MapData::getPos(int i) const {
    if (i < 0 || i >= getStepCount()) return {kOffPath, kOffPath};
    return steps[static_cast<std::size_t>(i)].position;
}

eng::Vec2 MapData::getrotation(int i) const {
    if (i < 0 || i >= getStepCount()) return {0, 0};
    return steps[static_cast<std::size_t>(i)].rotation;
}

#pragma once
// The header interface lives beside the home screen's declaration, at the bottom of the game.
#include "game/host/HomeViews.h"

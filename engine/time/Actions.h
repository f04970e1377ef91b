#pragma once
// Every action in one include.
#include "engine/time/Action.h"
#include "engine/time/CompositeActions.h"
#include "engine/time/EaseActions.h"
#include "engine/time/InstantActions.h"
#include "engine/time/IntervalActions.h"

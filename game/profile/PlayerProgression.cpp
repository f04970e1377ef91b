// Progression: a setting of the player's own, off by default. On, the start-up opens no level, so
// levels open one by one as they are won, an unpassed level costs a life and a first win can bring
// the slot machine. Levels already open stay open: a fresh profile starts from level 1.
#include "engine/platform/KeyValueStore.h"
#include "game/profile/PlayerInfo.h"

bool PlayerInfo::getProgression() { return store().getBoolForKey(kProgressionKey, false); }

void PlayerInfo::setProgression(bool on) { store().setBoolForKey(kProgressionKey, on); }

#pragma once
// Starting a level the player has not passed costs a life; without one the lives shop opens on the
// running scene instead. True when the level may start (the life, if any, is taken).
bool takeLevelTicket(int levelId, int shopFrom);

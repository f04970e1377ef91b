#pragma once
// The back key's tables: each screen looks among the running scene's children for these names,
// in order, and the first one found decides. Nothing found: the screen's own fallback.
#include <vector>

namespace eng {
class Node;
}

enum class BackKeyAction { Close, Ignore };

struct BackKeyEntry {
    const char* name;
    BackKeyAction action;
};

using BackKeyTable = std::vector<BackKeyEntry>;

namespace backkey {
// The level in play: a result screen swallows the key; the small popups close.
const BackKeyTable& levelInPlay();
// The home screen.
const BackKeyTable& homeScreen();
// The level select (which ignores the key altogether while a life is flying).
const BackKeyTable& levelSelect();
}  // namespace backkey

// Runs the table on the running scene's children. True when an entry matched (whether it closed
// the popup or ignored the key); false when the screen's own fallback should run.
bool handleBackKey(const BackKeyTable& table);

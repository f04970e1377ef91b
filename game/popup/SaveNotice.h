#pragma once
// Tells the player, once a run and on whatever screen runs, what the profile's store found: another
// copy of the game holds the profile (this one plays without saving), the profile is of a newer
// version (kept, nothing saved), a damaged profile was moved aside (with where it went), or progress
// cannot be saved (a full disk, a read-only profile). A line or two of text on top of the running
// scene for a few seconds; the store has already written its one log line.
#include <string>

#include "engine/platform/KeyValueStore.h"

namespace eng {
class Node;
}  // namespace eng

namespace savenotice {

// Texts of csv/language.csv.
constexpr int kSaveFailed = 901;      // "Progress cannot be saved: ..."
constexpr int kAlreadyRunning = 902;  // "ORBELA is already running"
constexpr int kNotSavedHere = 903;    // its second line
constexpr int kNewerProfile = 904;
constexpr int kMovedAside = 905;      // followed by the place the damaged profile went
constexpr const char* kName = "saveNotice";  // the node on the running scene
constexpr float kShownSeconds = 5.0f;
constexpr float kLongShownSeconds = 8.0f;    // a notice the player may want to read twice

// Looks at the store a few times a second (a job of the director's scheduler, ended by its reset)
// and shows each notice the store has, one at a time. Null: the director's store.
void watch(eng::KeyValueStore* store = nullptr);

// The words of a notice; movedTo is the place a damaged profile went.
std::string words(eng::KeyValueStore::Notice notice, const std::string& movedTo = std::string());

// A notice's node, for a scene to show at once (the save failure when none is named).
eng::Node* create(eng::KeyValueStore::Notice notice = eng::KeyValueStore::Notice::saveFailed,
                  const std::string& movedTo = std::string());

}  // namespace savenotice

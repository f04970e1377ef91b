#pragma once
// Tells the player, once a run and on whatever screen runs, that progress cannot be saved (a full
// disk, a read-only profile): a line of text on top of the running scene for a few seconds. The
// store has already written its one log line.
#include <string>

namespace eng {
class KeyValueStore;
class Node;
}  // namespace eng

namespace savenotice {

constexpr int kSaveFailed = 901;             // "Progress cannot be saved" in csv/language.csv
constexpr const char* kName = "saveNotice";  // the node on the running scene
constexpr float kShownSeconds = 5.0f;

// Looks at the store a few times a second (a job of the director's scheduler, ended by its reset)
// and shows the notice the first time saving has failed. Null: the director's store.
void watch(eng::KeyValueStore* store = nullptr);

// The notice's node, for a scene to show at once.
eng::Node* create();

}  // namespace savenotice

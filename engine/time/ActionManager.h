#pragma once
// Runs every node's actions once per frame. Targets are stepped in the order they got their first
// action, and each target's actions in the order they were run. An action run while the manager is
// stepping takes its first step in the next frame.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on the target.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    // The pause state outlives the target's actions, so actions run later start paused.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Drops every action and the pause state; called when the node dies.
    void forgetTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;  // nullptr once the node died
        const Node* key = nullptr;
        std::vector<Action*> actions;  // retained; nullptr = removed during a step
        bool paused = false;
        bool listed = false;  // in order_
        std::size_t live = 0;
    };
    Entry* entryFor(Node* target);
    void removeAt(Entry& e, std::size_t index);
    void compact();

    std::unordered_map<const Node*, Entry> entries_;
    std::vector<Entry*> order_;
    std::vector<Action*> fresh_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace eng

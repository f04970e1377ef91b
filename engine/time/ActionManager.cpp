/*
 * Steps the actions of all nodes, with one Entry per node in entries_ and the stepping order in
 * order_. A removal only empties its slot, and an action added during update() is flagged and held
 * in fresh_, so the loops there can go on by index while call-backs change the lists. After the
 * pass the flags are cleared and compact() drops the empty slots. order_ points into the map,
 * which works because unordered_map does not move its elements when it grows.
 */
#include "engine/time/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/time/Action.h"

namespace eng {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::entryFor(Node* target) {
    Entry& e = entries_[target];
    e.target = target;
    e.key = target;
    return &e;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        log("ActionManager: an action runs on one node at a time; run a clone instead");
        return;
    }
    auto found = entries_.find(target);
    // A dead entry may still sit under a reused address until the frame ends.
    bool known = found != entries_.end() && found->second.target;
    // known has to be worked out before this call, which fills in target. For a known node the
    // entry's own pause state wins over the argument.
    Entry* e = entryFor(target);
    if (!known) e->paused = paused;
    if (!e->listed) {
        e->listed = true;
        order_.push_back(e);
    }
    action->retain();
    e->actions.push_back(action);
    ++e->live;
    action->addedThisFrame_ = updating_;
    if (updating_) {
        // fresh_ needs its own reference, since the action may be removed, and lose the list's
        // one, before the frame ends.
        action->retain();
        fresh_.push_back(action);
    }
    action->startWithTarget(target);
}

void ActionManager::removeAt(Entry& e, std::size_t index) {
    Action* a = e.actions[index];
    if (!a) return;
    // Emptied before stop() and release(), so a nested removal finds nothing left to release
    // twice.
    e.actions[index] = nullptr;
    --e.live;
    needsCompact_ = true;
    a->stop();
    a->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // stop() keeps the original target, so the lookup uses that one. An action nested in a
    // composite is not in the list and stays as it is.
    auto it = entries_.find(action->getOriginalTarget());
    if (it == entries_.end()) return;
    auto& list = it->second.actions;
    auto pos = std::find(list.begin(), list.end(), action);
    if (pos != list.end()) removeAt(it->second, std::size_t(pos - list.begin()));
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = entries_.find(target);
    if (it == entries_.end()) return;
    for (std::size_t i = 0; i < it->second.actions.size(); ++i) removeAt(it->second, i);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = entries_.find(target);
    if (it == entries_.end()) return;
    auto& list = it->second.actions;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->getTag() == tag) {
            removeAt(it->second, i);
            return;
        }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    auto it = entries_.find(target);
    if (it == entries_.end()) return;
    auto& list = it->second.actions;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->getTag() == tag) removeAt(it->second, i);
}

void ActionManager::removeAllActions() {
    for (auto& [target, e] : entries_)
        for (std::size_t i = 0; i < e.actions.size(); ++i) removeAt(e, i);
    // update() may be holding Entry pointers, so the map is cleared only outside it; the pause
    // states then go too.
    if (!updating_) {
        entries_.clear();
        order_.clear();
        needsCompact_ = false;
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = entries_.find(target);
    if (it == entries_.end()) return nullptr;
    for (Action* a : it->second.actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = entries_.find(target);
    return it == entries_.end() ? 0 : it->second.live;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const auto& [target, e] : entries_) n += e.live;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // Makes an unlisted entry if there is none, which is how the pause is remembered for a node
    // without actions.
    if (target) entryFor(target)->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = entries_.find(target);
    if (it != entries_.end()) it->second.paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto it = entries_.find(target);
    return it != entries_.end() && it->second.paused;
}

void ActionManager::forgetTarget(Node* target) {
    auto it = entries_.find(target);
    if (it == entries_.end()) return;
    removeAllActionsFromTarget(target);
    // The running loop may still point at a listed entry, so it is marked instead of erased;
    // paused makes the loop leave it.
    if (updating_ && it->second.listed) {
        it->second.target = nullptr;  // erased by the compaction after this frame
        it->second.paused = true;
        return;
    }
    if (it->second.listed) order_.erase(std::find(order_.begin(), order_.end(), &it->second));
    entries_.erase(it);
}

void ActionManager::update(float dt) {
    if (updating_) return;
    updating_ = true;
    // Fixed before the loop: nodes listed during this pass are appended and wait.
    const std::size_t targets = order_.size();
    for (std::size_t i = 0; i < targets; ++i) {
        Entry* e = order_[i];
        if (e->paused || e->live == 0) continue;
        // The list may grow while stepping; new actions wait for the next frame.
        for (std::size_t k = 0; k < e->actions.size(); ++k) {
            Action* a = e->actions[k];
            if (!a || a->addedThisFrame_) continue;
            // Keeps the action alive through its own step, where a call-back may remove it.
            a->retain();
            a->step(dt);
            // Still ours, and done: it ends here. A call-back may have removed it already.
            if (e->actions[k] == a && a->isDone()) removeAt(*e, k);
            a->release();
            if (e->paused) break;  // paused from inside one of its actions
        }
    }
    updating_ = false;
    // Cleared only after the whole pass, so an action added to a node further down the order also
    // waits.
    for (Action* a : fresh_) {
        a->addedThisFrame_ = false;
        a->release();
    }
    fresh_.clear();
    compact();
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    for (Entry* e : order_)
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
    // Targets without actions leave the stepping order; dead ones leave the map too.
    std::vector<Entry*> kept;
    kept.reserve(order_.size());
    for (Entry* e : order_) {
        if (e->live > 0) {
            kept.push_back(e);
            continue;
        }
        // A living node's entry stays in the map with its pause state; the node joins the end of
        // order_ when it next runs an action.
        e->listed = false;
        if (!e->target) entries_.erase(e->key);
    }
    order_.swap(kept);
}

}  // namespace eng

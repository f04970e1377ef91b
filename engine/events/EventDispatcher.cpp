#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {

struct EventDispatcher::Impl {
    struct Entry {
        RefPtr<EventListener> listener;
        std::uint64_t seq = 0;
    };
    std::vector<Entry> entries;
    std::uint64_t nextSeq = 0;
    std::map<int, RefPtr<Touch>> touches;
    std::set<int> swallowed;  // touches a one-by-one listener took for itself

    using Touches = std::vector<std::pair<int, Vec2>>;
    enum class Phase { Moved, Ended, Cancelled };

    static bool active(const EventListener* l) {
        if (!l->registered_ || !l->enabled_) return false;
        return !l->node_ || !l->node_->isIdle();
    }

    // Listeners of one type, front-most first: node listeners in reverse drawing order (the later of
    // two on one node first), then fixed ones by ascending priority. Only the listeners' own
    // branches of the scene are looked at, not the whole scene.
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type) const {
        struct Placed {
            const Entry* entry;
            std::size_t begin, length;  // the node's key in keys_; length 0: not in the drawn scene
        };
        std::vector<Placed> nodeBound;
        std::vector<const Entry*> fixed;
        const Scene* scene = Director::getInstance()->getDrawnScene();
        keys_.clear();
        for (const Entry& e : entries) {
            if (e.listener->type_ != type || !e.listener->registered_) continue;
            if (!e.listener->node_) {
                fixed.push_back(&e);
                continue;
            }
            const std::size_t begin = keys_.size();
            nodeBound.push_back({&e, begin, appendDrawKey(e.listener->node_, scene)});
        }
        // Drawn later first; nodes out of the drawn scene after all the others.
        const Step* keys = keys_.data();
        std::stable_sort(nodeBound.begin(), nodeBound.end(), [keys](const Placed& a, const Placed& b) {
            if (!a.length || !b.length) {
                if (a.length != b.length) return b.length == 0;
            } else {
                const Step *x = keys + a.begin, *y = keys + b.begin;
                const std::size_t n = std::min(a.length, b.length);
                std::size_t i = 0;
                while (i < n && x[i] == y[i]) ++i;
                // A key is never the start of another: the node's own entry differs from any child's.
                if (i < n) return x[i] > y[i];
                if (a.length != b.length) return a.length > b.length;
            }
            return a.entry->seq > b.entry->seq;
        });
        std::stable_sort(fixed.begin(), fixed.end(), [](const Entry* a, const Entry* b) {
            if (a->listener->fixedPriority_ != b->listener->fixedPriority_)
                return a->listener->fixedPriority_ < b->listener->fixedPriority_;
            return a->seq < b->seq;
        });
        std::vector<RefPtr<EventListener>> out;
        out.reserve(nodeBound.size() + fixed.size());
        for (const Placed& p : nodeBound) out.emplace_back(p.entry->listener);
        for (const Entry* e : fixed) out.emplace_back(e->listener);
        return out;
    }

    // A key that sorts nodes as they are drawn (children below z 0, the node, the rest, depth
    // first). A node's children are kept in order of z, then of arrival (unique and never reused),
    // so from the scene down each step to a child is its (z, arrival), and the last entry (0, 0)
    // places the node itself after its children below z 0 and before the others. Nothing is
    // counted among siblings, however many a layer holds. Appends the key to keys_ and returns its
    // length, 0 (nothing appended) when the node does not hang in the scene.
    using Step = std::pair<int, std::uint64_t>;
    std::size_t appendDrawKey(const Node* n, const Scene* scene) const {
        if (!scene) return 0;
        const std::size_t begin = keys_.size();
        keys_.emplace_back(0, 0);
        const Node* top = n;
        for (; top->getParent(); top = top->getParent())
            keys_.emplace_back(top->getLocalZOrder(), top->getOrderOfArrival());
        if (top != scene) {
            keys_.resize(begin);
            return 0;
        }
        std::reverse(keys_.begin() + std::ptrdiff_t(begin), keys_.end());
        return keys_.size() - begin;
    }
    mutable std::vector<Step> keys_;  // room for the keys of one ordering, kept between touches

    static bool holds(const EventListenerTouchOneByOne* l, int id) {
        return std::find(l->claimed_.begin(), l->claimed_.end(), id) != l->claimed_.end();
    }

    void began(const Touches& list) {
        std::vector<Touch*> rest;
        std::vector<RefPtr<Touch>> keep;
        auto oneByOne = ordered(EventListener::Type::TouchOneByOne);
        for (const auto& [id, location] : list) {
            if (touches.count(id)) {
                log("EventDispatcher: touch %d began while already down; ignored", id);
                continue;
            }
            auto* raw = new Touch(id, location);
            RefPtr<Touch> touch(raw);
            raw->release();
            touches[id] = touch;
            keep.push_back(touch);
            bool taken = false;
            for (auto& ref : oneByOne) {
                auto* l = static_cast<EventListenerTouchOneByOne*>(ref.get());
                if (!active(l) || !l->onTouchBegan) continue;
                if (!l->onTouchBegan(raw)) continue;
                if (l->registered_) l->claimed_.push_back(id);
                if (l->swallow_) {
                    taken = true;
                    swallowed.insert(id);
                    break;
                }
            }
            if (!taken) rest.push_back(raw);
        }
        if (rest.empty()) return;
        for (auto& ref : ordered(EventListener::Type::TouchAllAtOnce)) {
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(ref.get());
            if (active(l) && l->onTouchesBegan) l->onTouchesBegan(rest);
        }
    }

    void later(const Touches& list, Phase phase) {
        std::vector<Touch*> rest;
        std::vector<RefPtr<Touch>> keep;
        auto oneByOne = ordered(EventListener::Type::TouchOneByOne);
        for (const auto& [id, location] : list) {
            auto found = touches.find(id);
            if (found == touches.end()) continue;  // never began, or began during a transition
            RefPtr<Touch> touch = found->second;
            keep.push_back(touch);
            if (phase == Phase::Moved || touch->getLocation() != location) touch->moveTo(location);
            if (phase != Phase::Moved) touches.erase(found);
            bool taken = swallowed.count(id) > 0;
            for (auto& ref : oneByOne) {
                auto* l = static_cast<EventListenerTouchOneByOne*>(ref.get());
                if (!holds(l, id)) continue;
                if (phase != Phase::Moved) l->claimed_.erase(std::find(l->claimed_.begin(), l->claimed_.end(), id));
                if (!active(l)) continue;
                auto& cb = phase == Phase::Moved ? l->onTouchMoved
                           : phase == Phase::Ended ? l->onTouchEnded
                                                   : l->onTouchCancelled;
                if (cb) cb(touch.get());
                if (l->swallow_) break;
            }
            if (phase != Phase::Moved) {
                // Claims left by listeners a swallowing one stood in front of.
                for (auto& ref : oneByOne) {
                    auto* l = static_cast<EventListenerTouchOneByOne*>(ref.get());
                    auto pos = std::find(l->claimed_.begin(), l->claimed_.end(), id);
                    if (pos != l->claimed_.end()) l->claimed_.erase(pos);
                }
                swallowed.erase(id);
            }
            if (!taken) rest.push_back(touch.get());
        }
        if (rest.empty()) return;
        for (auto& ref : ordered(EventListener::Type::TouchAllAtOnce)) {
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(ref.get());
            if (!active(l)) continue;
            auto& cb = phase == Phase::Moved ? l->onTouchesMoved
                       : phase == Phase::Ended ? l->onTouchesEnded
                                               : l->onTouchesCancelled;
            if (cb) cb(rest);
        }
    }

    void key(int code, bool pressed) {
        for (auto& ref : ordered(EventListener::Type::Keyboard)) {
            auto* l = static_cast<EventListenerKeyboard*>(ref.get());
            if (!active(l)) continue;
            auto& cb = pressed ? l->onKeyPressed : l->onKeyReleased;
            if (cb) cb(code);
        }
    }

    void unregister(std::size_t index) {
        EventListener* l = entries[index].listener.get();
        l->registered_ = false;
        l->node_ = nullptr;
        if (l->type_ == EventListener::Type::TouchOneByOne)
            static_cast<EventListenerTouchOneByOne*>(l)->claimed_.clear();
        entries.erase(entries.begin() + std::ptrdiff_t(index));
    }
};

EventDispatcher::EventDispatcher() : impl_(new Impl()) {}

EventDispatcher::~EventDispatcher() { delete impl_; }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: a scene-graph listener needs a listener and a node");
        return;
    }
    if (listener->registered_) {
        log("EventDispatcher: listener is already registered; clone it for a second node");
        return;
    }
    listener->node_ = node;
    listener->registered_ = true;
    impl_->entries.push_back({listener, ++impl_->nextSeq});
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    if (listener->registered_) {
        log("EventDispatcher: listener is already registered");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    impl_->entries.push_back({listener, ++impl_->nextSeq});
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto& e = impl_->entries;
    for (std::size_t i = 0; i < e.size(); ++i)
        if (e[i].listener.get() == listener) {
            impl_->unregister(i);
            return;
        }
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    auto& e = impl_->entries;
    for (std::size_t i = e.size(); i-- > 0;)
        if (e[i].listener->node_ == node) impl_->unregister(i);
}

void EventDispatcher::removeAllEventListeners() {
    while (!impl_->entries.empty()) impl_->unregister(impl_->entries.size() - 1);
    impl_->touches.clear();
    impl_->swallowed.clear();
}

void EventDispatcher::touchesBegan(const std::vector<std::pair<int, Vec2>>& t) { impl_->began(t); }
void EventDispatcher::touchesMoved(const std::vector<std::pair<int, Vec2>>& t) {
    impl_->later(t, Impl::Phase::Moved);
}
void EventDispatcher::touchesEnded(const std::vector<std::pair<int, Vec2>>& t) {
    impl_->later(t, Impl::Phase::Ended);
}
void EventDispatcher::touchesCancelled(const std::vector<std::pair<int, Vec2>>& t) {
    impl_->later(t, Impl::Phase::Cancelled);
}
void EventDispatcher::keyPressed(int keyCode) { impl_->key(keyCode, true); }
void EventDispatcher::keyReleased(int keyCode) { impl_->key(keyCode, false); }

std::size_t EventDispatcher::activeTouchCount() const { return impl_->touches.size(); }

}  // namespace eng

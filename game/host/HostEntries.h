#pragma once
// The native entries a host calls back. A host may post them from any thread; they are delivered
// on the main thread, in order, by LoginScene::deliverHostEntries() once per frame.
#include <mutex>
#include <utility>
#include <vector>

enum class HostEntry {
    AdvShowCompelete,        // target, id, shown
    RewardedVideoAdvLoaded,
    RewardedVideoComplete,
    continueGame,
    nextGame,
    reStartGame,
    backHomePage,
    dialogdismiss,
};

struct HostEntryCall {
    HostEntry entry;
    int target = 0;
    int id = 0;
    bool shown = false;
};

class HostEntryQueue {
public:
    void post(const HostEntryCall& call) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
    }
    void postAdvShowCompelete(int target, int id, bool shown) {
        post({HostEntry::AdvShowCompelete, target, id, shown});
    }
    // Everything posted so far, oldest first; entries posted while delivering wait for the next frame.
    std::vector<HostEntryCall> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(calls_, {});
    }
    bool empty() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<HostEntryCall> calls_;
};

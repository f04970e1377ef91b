/*
 * Runs per-frame and timed callbacks for targets identified by pointer. targets_ groups a target's
 * live jobs with its pause flag, while order_ owns the jobs and sets their running order.
 * Unscheduling takes a job off its target at once but only marks it dead in order_; collect
 * deletes it later, outside the walk in update, so callbacks may schedule and unschedule. A
 * target's entry, with its pause state, outlives its jobs until forgetTarget or unscheduleAll.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>

namespace eng {

namespace {
// Frame times are sums of 1/60 s floats; this keeps a 0.1 s interval on frame 6, not 7.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

struct Scheduler::Job {
    void* target = nullptr;
    // Points into targets_, so an entry must keep its address while it has jobs; kill clears this.
    Target* owner = nullptr;
    std::string key;
    bool isUpdate = false;
    Callback callback;
    double interval = 0;
    double delay = 0;
    unsigned repeat = kRepeatForever;
    unsigned runs = 0;
    double elapsed = 0;
    bool waitingDelay = false;
    bool dead = false;
    std::uint64_t bornTick = 0;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (Job* j : order_) delete j;
}

// An update job is matched by kind alone, so a target has at most one and its empty key cannot
// clash with a timer's.
Scheduler::Job* Scheduler::find(const Target& t, const std::string& key, bool update) const {
    for (Job* j : t.jobs)
        if (j->isUpdate == update && (update || j->key == key)) return j;
    return nullptr;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback || !target) return;
    auto [it, inserted] = targets_.try_emplace(target);
    Target& t = it->second;
    // The argument counts only for a new target; a known one keeps its pause state.
    if (inserted) t.paused = paused;
    // Scheduling the same key again changes the interval only; the new callback, repeat and delay
    // are dropped.
    if (Job* existing = find(t, key, false)) {
        existing->interval = std::max(0.f, interval);
        return;
    }
    Job* j = new Job();
    j->target = target;
    j->owner = &t;
    j->key = key;
    j->callback = std::move(callback);
    j->interval = std::max(0.f, interval);
    j->delay = std::max(0.f, delay);
    j->repeat = repeat;
    j->waitingDelay = delay > 0;
    j->bornTick = updating_ ? tick_ : 0;
    t.jobs.push_back(j);
    order_.push_back(j);
}

void Scheduler::scheduleUpdate(void* target, Callback update, bool paused) {
    if (!update || !target) return;
    auto [it, inserted] = targets_.try_emplace(target);
    Target& t = it->second;
    if (inserted) t.paused = paused;
    if (find(t, {}, true)) return;
    Job* j = new Job();
    j->target = target;
    j->owner = &t;
    j->isUpdate = true;
    j->callback = std::move(update);
    j->bornTick = updating_ ? tick_ : 0;
    t.jobs.push_back(j);
    order_.push_back(j);
}

void Scheduler::kill(Target& t, Job* job) {
    job->dead = true;
    job->owner = nullptr;
    t.jobs.erase(std::find(t.jobs.begin(), t.jobs.end(), job));
    ++dead_;
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    if (Job* j = find(it->second, key, false)) kill(it->second, j);
}

void Scheduler::unscheduleUpdate(void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    if (Job* j = find(it->second, {}, true)) kill(it->second, j);
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && find(it->second, key, false) != nullptr;
}

bool Scheduler::isUpdateScheduled(void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && find(it->second, {}, true) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    while (!it->second.jobs.empty()) kill(it->second, it->second.jobs.back());
}

void Scheduler::unscheduleAll() {
    for (auto& [target, t] : targets_)
        while (!t.jobs.empty()) kill(t, t.jobs.back());
    targets_.clear();
    // During a tick the running callback belongs to a job in order_, so deletion waits until
    // update has finished.
    if (!updating_) collect();
}

void Scheduler::pauseTarget(void* target) {
    // Creates the entry if needed, so a pause made before the first schedule still holds.
    if (target) targets_[target].paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void Scheduler::forgetTarget(void* target) {
    unscheduleAllForTarget(target);
    targets_.erase(target);
}

std::size_t Scheduler::jobCount() const { return order_.size() - dead_; }

void Scheduler::run(Job& j, float dt) {
    if (j.isUpdate) {
        j.callback(dt);
        return;
    }
    j.elapsed += dt;
    double due = j.waitingDelay ? j.delay : j.interval;
    if (j.elapsed + kTimeEpsilon < due) return;
    float passed = float(j.elapsed);
    // One run per frame at most; the remainder carries, but never more than one interval of it.
    j.elapsed = std::min(j.elapsed - due, j.interval);
    // With interval 0.5 and 1.7 elapsed, the 1.2 left over is cut to 0.5, so the next frame runs
    // again. The tolerance can also leave a tiny negative rest, cleared here.
    if (j.elapsed < kTimeEpsilon) j.elapsed = 0;
    j.waitingDelay = false;
    ++j.runs;
    // A repeat of 2 gives three runs.
    bool last = j.repeat != kRepeatForever && j.runs > j.repeat;
    // A dead job stays allocated until the tick ends, so the call below is safe even when the job
    // unschedules itself.
    if (last && j.owner) kill(*j.owner, &j);
    // The last run comes after the kill, so the callback can schedule the same key again as a new
    // job.
    j.callback(passed);
}

void Scheduler::collect() {
    if (dead_ == 0) return;
    // remove_if tests each job once, so none is deleted twice, and the survivors keep their order.
    auto keep = std::remove_if(order_.begin(), order_.end(), [](Job* j) {
        if (!j->dead) return false;
        delete j;
        return true;
    });
    order_.erase(keep, order_.end());
    dead_ = 0;
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    if (updating_) return;  // a nested tick would run jobs twice
    ++tick_;
    updating_ = true;
    // An index and a fixed count are used because callbacks may append to order_ and move its
    // storage; jobs added now wait for the next tick.
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Job* j = order_[i];
        // dead is tested first because kill clears owner. The pause flag is read per job, so a
        // callback can still hold back later jobs in this tick.
        if (j->dead || j->bornTick == tick_ || j->owner->paused) continue;
        run(*j, dt);
    }
    updating_ = false;
    collect();
}

}  // namespace eng

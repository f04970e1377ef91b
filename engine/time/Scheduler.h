#pragma once
// Per-frame and interval jobs, keyed per target. Time comes from the caller (the director steps it
// once per frame). Jobs run in the order they were scheduled; a job scheduled during a tick first
// runs in the next one. Unscheduling, even from inside a running job, never makes another job skip
// its turn or run twice.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval 0 = every frame; repeat = runs after the first (kRepeatForever for no end);
    // delay = wait before the first run (without one, the first run comes after one interval).
    // Scheduling a key that is already scheduled for the target only changes its interval.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.f, paused, key);
    }
    void scheduleOnce(Callback callback, void* target, float delay, const std::string& key) {
        schedule(std::move(callback), target, 0.f, 0, delay, false, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // The target's per-frame update: one per target.
    void scheduleUpdate(void* target, Callback update, bool paused);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    // A target's pause state is kept even while it has no jobs, so jobs added later start paused.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;
    // Forgets the target's pause state (and its jobs); called when it dies.
    void forgetTarget(void* target);

    void update(float dt);

    // Scale applied to every dt (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }
    std::size_t jobCount() const;

private:
    struct Job;
    struct Target {
        bool paused = false;
        std::vector<Job*> jobs;
    };
    Job* find(const Target& t, const std::string& key, bool update) const;
    void kill(Target& t, Job* job);
    void run(Job& job, float dt);
    void collect();

    std::unordered_map<void*, Target> targets_;
    std::vector<Job*> order_;  // every live or dead job, in scheduling order
    std::uint64_t tick_ = 0;
    bool updating_ = false;
    std::size_t dead_ = 0;
    float timeScale_ = 1.f;
};

}  // namespace eng

// The scheduler: per-tick updates of nodes and timers keyed by name.
//
// Time is ticks of the fixed 60 Hz step. Whatever is scheduled during tick F, or between ticks F
// and F + 1, counts its first tick at F + 1: a 5 s timer scheduled before the first tick fires on
// tick 300. Timers and updates of a node wait while the node is off the stage or paused and go on
// from where they were.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

inline constexpr int kTicksPerSecond = 60;
inline constexpr float kTickSeconds = 1.0f / kTicksPerSecond;

// Seconds to whole ticks, rounded to the nearest (never negative).
int secondsToTicks(float seconds);

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // The tick now being run (or the last one run, between ticks); set by the director.
    void beginTick(uint64_t tick) { tick_ = tick; }
    uint64_t currentTick() const { return tick_; }
    // The tick count starts again from 0 (a new run): whatever waits for a later tick of the
    // old count waits for the first tick of the new one instead.
    void restartCount();

    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);

    // A timer owned by `owner`, found again by (owner, key). `node`, when given, gates it: it waits
    // while that node is off the stage or paused. intervalTicks 0 behaves as 1. A repeating timer
    // hands its callback the interval in seconds; a one-shot one the delay.
    void schedule(Callback callback, const void* owner, Node* node, int intervalTicks, bool repeat,
                  const std::string& key);
    void unschedule(const void* owner, const std::string& key);
    void unscheduleAllForOwner(const void* owner);
    bool isScheduled(const void* owner, const std::string& key) const;

    // Runs the updates (in the order they were scheduled), then the timers that are due.
    void update();

    std::size_t timerCount() const { return timers_.size(); }
    std::size_t updateCount() const;

private:
    struct Timer {
        Callback callback;
        const void* owner = nullptr;
        Node* node = nullptr;
        std::string key;
        int intervalTicks = 1;
        int remaining = 1;
        bool repeat = false;
        bool dead = false;
        uint64_t firstTick = 0;
    };

    void adjustTimerCount(const Timer& t, int delta);

    uint64_t tick_ = 0;
    std::vector<Node*> updates_;  // null slots are left by unscheduling during the update pass
    bool updating_ = false;
    std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace engine

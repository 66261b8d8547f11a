/*
 * Keeps two lists, the nodes to update and the shared timer entries, and walks both once per tick.
 * Updates run first, over the live list, where removal during the walk leaves a null slot. Timers
 * then run over a copied list, where the dead flag on the shared entry stops one removed mid-pass.
 * A node's timer count has to change together with the timer list.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

int secondsToTicks(float seconds) {
    if (!(seconds > 0)) return 0;  // also NaN
    // 0.5 s gives 30 ticks, while 0.008 s gives 0.48 and rounds down to 0.
    double t = std::round(double(seconds) * kTicksPerSecond);
    // The cap keeps the conversion within the range of int.
    return t > 1e9 ? 1000000000 : int(t);
}

namespace {

bool nodeActive(const Node* node) {
    return node->isRunning() && !node->isPaused();
}

}  // namespace

void Scheduler::restartCount() {
    tick_ = 0;
    // An entry waiting for tick 301 would otherwise stay silent through 300 ticks of the new
    // count.
    for (auto& t : timers_) t->firstTick = std::min<uint64_t>(t->firstTick, 1);
}

void Scheduler::scheduleUpdate(Node* node) {
    if (node->updateScheduled_) return;
    node->updateScheduled_ = true;
    updates_.push_back(node);
}

void Scheduler::unscheduleUpdate(Node* node) {
    if (!node->updateScheduled_) return;
    node->updateScheduled_ = false;
    auto it = std::find(updates_.begin(), updates_.end(), node);
    if (it == updates_.end()) return;
    // The pass walks by index, so erasing here would move the next node into this slot and skip
    // it.
    if (updating_)
        *it = nullptr;
    else
        updates_.erase(it);
}

std::size_t Scheduler::updateCount() const {
    return std::size_t(
        std::count_if(updates_.begin(), updates_.end(), [](Node* n) { return n != nullptr; }));
}

void Scheduler::adjustTimerCount(const Timer& t, int delta) {
    if (t.node) t.node->timerCount_ += delta;
}

void Scheduler::schedule(Callback callback, const void* owner, Node* node, int intervalTicks,
                         bool repeat, const std::string& key) {
    intervalTicks = std::max(intervalTicks, 1);
    for (auto& t : timers_) {
        if (t->owner == owner && t->key == key) {
            // Rescheduling starts the count again. A fresh entry keeps a callback that is running
            // right now (it may be the one rescheduling itself) alive until it returns.
            auto fresh = std::make_shared<Timer>(*t);
            // A timer pass in progress may still hold the old entry in its snapshot; the flag
            // makes it pass over it.
            t->dead = true;
            fresh->callback = std::move(callback);
            fresh->intervalTicks = intervalTicks;
            fresh->remaining = intervalTicks;
            fresh->repeat = repeat;
            fresh->firstTick = tick_ + 1;
            // The copy takes over the old entry's place in the node's count, so the count moves
            // only when the node changes.
            if (fresh->node != node) {
                adjustTimerCount(*fresh, -1);
                fresh->node = node;
                adjustTimerCount(*fresh, +1);
            }
            t = std::move(fresh);
            return;
        }
    }
    auto t = std::make_shared<Timer>();
    t->callback = std::move(callback);
    t->owner = owner;
    t->node = node;
    t->key = key;
    t->intervalTicks = intervalTicks;
    t->remaining = intervalTicks;
    t->repeat = repeat;
    t->firstTick = tick_ + 1;
    adjustTimerCount(*t, +1);
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(const void* owner, const std::string& key) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if ((*it)->owner == owner && (*it)->key == key) {
            (*it)->dead = true;
            adjustTimerCount(**it, -1);
            timers_.erase(it);
            return;
        }
    }
}

void Scheduler::unscheduleAllForOwner(const void* owner) {
    std::erase_if(timers_, [&](const std::shared_ptr<Timer>& t) {
        if (t->owner != owner) return false;
        t->dead = true;
        adjustTimerCount(*t, -1);
        return true;
    });
}

bool Scheduler::isScheduled(const void* owner, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const std::shared_ptr<Timer>& t) {
        return t->owner == owner && t->key == key;
    });
}

void Scheduler::update() {
    // Updates: index walk so that nodes scheduled now wait for the next tick.
    updating_ = true;
    const std::size_t n = updates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Node* node = updates_[i];
        if (!node || !nodeActive(node)) continue;
        RefPtr<Node> keep(node);  // an update may remove its own node
        node->update(kTickSeconds);
    }
    updating_ = false;
    std::erase(updates_, nullptr);

    if (timers_.empty()) return;
    // Timers: a snapshot, so callbacks may schedule and unschedule freely.
    std::vector<std::shared_ptr<Timer>> due = timers_;
    for (auto& t : due) {
        // Timers scheduled by the updates above are already in the snapshot; firstTick holds them
        // back until the next tick.
        if (t->dead || t->firstTick > tick_) continue;
        if (t->node && !nodeActive(t->node)) continue;
        // With an interval of 3 and firstTick 11, remaining goes 2, 1, 0 and the callback runs on
        // tick 13. Ticks skipped above leave it untouched.
        if (--t->remaining > 0) continue;
        RefPtr<Node> keep(t->node);
        float dt = float(t->intervalTicks) * kTickSeconds;
        if (t->repeat) {
            t->remaining = t->intervalTicks;
        } else {
            // Removed before the callback runs, so that a callback scheduling the same key again
            // keeps its new timer. The snapshot keeps this entry alive meanwhile.
            unschedule(t->owner, t->key);
        }
        t->callback(dt);
    }
}

}  // namespace engine

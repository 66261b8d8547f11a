// Accelerometer samples, in g, as the device reports them.
#pragma once

#include <functional>

#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

namespace engine {

struct Acceleration {
    double x = 0, y = 0, z = 0;
    // Tick 90 is 1.5.
    double timestamp = 0;  // seconds of game time (ticks / 60)
};

// Keeps its own copy of the sample, so the caller's Acceleration need not outlive the event.
class EventAcceleration : public Event {
public:
    // Event and listener share this string; the dispatcher matches them by it.
    static constexpr const char* kListenerId = "__acceleration";
    explicit EventAcceleration(const Acceleration& acc)
        : Event(Type::Acceleration, kListenerId), acc_(acc) {}
    const Acceleration& getAcceleration() const { return acc_; }

private:
    Acceleration acc_;
};

class EventListenerAcceleration : public EventListener {
public:
    // The result belongs to the autorelease pool: register it or hold a RefPtr before the tick
    // ends.
    static EventListenerAcceleration* create(std::function<void(const Acceleration&, Event*)> fn);
    EventListenerAcceleration() : EventListener(EventAcceleration::kListenerId) {}
    bool init(std::function<void(const Acceleration&, Event*)> fn);

    // EventDispatcher::add() refuses the listener while this is false.
    bool checkAvailable() const override { return bool(callback_); }
    void onEvent(Event* event) override;

private:
    std::function<void(const Acceleration&, Event*)> callback_;
};

}  // namespace engine

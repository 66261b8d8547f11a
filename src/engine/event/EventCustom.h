// Custom events: named events with a pointer of user data, sent by game code to whoever listens
// for that name.
#pragma once

#include <functional>
#include <string>

#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

namespace engine {

// dispatchCustomEvent() builds this on the stack, so a callback must not keep the pointer after it
// returns.
class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& name)
        : Event(Type::Custom, listenerIdFor(name)), name_(name) {}

    const std::string& getEventName() const { return name_; }
    // The pointer is stored as it is and never freed here; sender and listener must agree on its
    // type.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // "score" becomes "__custom:score". Events and listeners both build their id here, and the
    // prefix keeps a custom name from matching "__acceleration".
    static std::string listenerIdFor(const std::string& name) { return "__custom:" + name; }

private:
    std::string name_;
    void* userData_ = nullptr;
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    // The id follows from the event name, so init() sets it.
    EventListenerCustom() : EventListener("") {}
    bool init(const std::string& eventName, std::function<void(EventCustom*)> callback);

    bool checkAvailable() const override { return bool(callback_); }
    void onEvent(Event* event) override;

private:
    std::function<void(EventCustom*)> callback_;
};

}  // namespace engine

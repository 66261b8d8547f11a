// Event: what the dispatcher carries to listeners. An event names the kind of listener that hears
// it (its listener id); a touch event goes to both kinds of touch listener.
#pragma once

#include <string>
#include <string_view>

#include "engine/event/ListenerId.h"

namespace engine {

class Node;

class Event {
public:
    enum class Type { Touch, Keyboard, Mouse, Acceleration, Custom, Other };

    Event(Type type, const char* listenerId) : type_(type), listenerId_(listenerId) {}
    Event(Type type, std::string listenerId) : type_(type), listenerId_(std::move(listenerId)) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    std::string_view getListenerId() const { return listenerId_.view(); }

    // No listener after the current one hears this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

    // The node of the scene-graph listener being called (null for a fixed-priority one).
    Node* getCurrentTarget() const { return currentTarget_; }

private:
    friend class EventDispatcher;

    Type type_;
    ListenerId listenerId_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

}  // namespace engine

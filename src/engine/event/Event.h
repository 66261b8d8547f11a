// Event: what the dispatcher carries to listeners. An event names the kind of listener that hears
// it (its listener id); a touch event goes to both kinds of touch listener.
#pragma once

#include <string>

namespace engine {

class Node;

class Event {
public:
    enum class Type { Touch, Keyboard, Acceleration, Custom, Other };

    Event(Type type, std::string listenerId) : type_(type), listenerId_(std::move(listenerId)) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    const std::string& getListenerId() const { return listenerId_; }

    // No listener after the current one hears this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

    // The node of the scene-graph listener being called (null for a fixed-priority one).
    Node* getCurrentTarget() const { return currentTarget_; }

private:
    friend class EventDispatcher;

    Type type_;
    std::string listenerId_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

}  // namespace engine

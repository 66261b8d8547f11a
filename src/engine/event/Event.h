// Event: what the dispatcher carries to listeners. An event names the kind of listener that hears
// it (its listener id); a touch event goes to both kinds of touch listener.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Node;

class Event {
public:
    enum class Type { Touch, Keyboard, Acceleration, Custom, Other };

    // `listenerId` is one of the program's constants (a kListenerId), so it is not copied.
    Event(Type type, const char* listenerId) : type_(type), constantId_(listenerId) {}
    // An id made at run time (a custom event's) is kept by the event.
    Event(Type type, std::string listenerId) : type_(type), ownId_(std::move(listenerId)) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    std::string_view getListenerId() const { return ownId_.empty() ? constantId_ : ownId_; }

    // No listener after the current one hears this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

    // The node of the scene-graph listener being called (null for a fixed-priority one).
    Node* getCurrentTarget() const { return currentTarget_; }

private:
    friend class EventDispatcher;

    Type type_;
    std::string_view constantId_;
    std::string ownId_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

}  // namespace engine

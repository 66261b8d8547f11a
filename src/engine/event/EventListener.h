// EventListener: the base of every listener. A listener is registered either for a node (scene-
// graph priority: the node drawn on top hears first; it goes when the node leaves the stage) or
// with a fixed priority (negative before the scene-graph listeners, zero and positive after).
// New kinds of listener (physics contacts) derive from it, name their listener id and handle
// their events in onEvent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/event/ListenerId.h"

namespace engine {

class Event;
class Node;

class EventListener : public Ref {
public:
    std::string_view getListenerId() const { return listenerId_.view(); }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool isRegistered() const { return registered_; }
    // The node of a scene-graph listener, null for a fixed-priority one.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

    // Whether the listener has what it needs to be registered (a one-by-one touch listener
    // needs onTouchBegan).
    virtual bool checkAvailable() const { return true; }
    // Events of this listener's id land here (touch events are dispatched by the dispatcher
    // itself).
    virtual void onEvent(Event* event) {}

protected:
    explicit EventListener(const char* listenerId) : listenerId_(listenerId) {}
    void setListenerId(std::string id) { listenerId_ = ListenerId(std::move(id)); }

private:
    friend class EventDispatcher;

    // The dispatcher has let the listener go.
    virtual void onUnregistered() {}

    ListenerId listenerId_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;  // not owned: the node's leaving the stage removes the listener
    int fixedPriority_ = 0;
    uint64_t order_ = 0;
    std::size_t list_ = 0;   // which of the dispatcher's lists (one per id) holds it
    std::size_t slot_ = 0;   // its place in the dispatcher's list of its id
    uint64_t sortMark_ = 0;  // set while the dispatcher puts it in draw order
};

}  // namespace engine

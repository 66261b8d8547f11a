// Event: the dispatcher, and the listeners and events it carries (touch, custom, accelerometer,
// keys; other folders add their own kinds, such as physics contacts).
//
// Order: fixed priorities below zero, then the scene-graph listeners (the node drawn on top
// first; listeners of one node in the order they were added), then fixed priorities of zero and
// above. A listener whose node is off the stage or paused, or that is disabled, hears nothing.
//
// Dispatch is safe against its handlers: the listener and its node are held for the length of a
// call, a listener added during a dispatch hears from the next event on, a listener removed
// during a dispatch hears nothing more, and a handler may remove its own node.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/event/EventAcceleration.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListener.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    // The listener goes when the node leaves the stage. A listener can be registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A listener for the custom event `name`, fixed priority 1; answers it.
    EventListenerCustom* addCustomEventListener(const std::string& name,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeCustomEventListeners(const std::string& name);
    void removeEventListenersForListenerId(const std::string& listenerId);
    void removeAllEventListeners();

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

    bool hasEventListener(const std::string& listenerId) const;
    std::size_t listenerCount() const { return count_; }

private:
    using Listeners = std::vector<RefPtr<EventListener>>;

    bool add(EventListener* listener);
    Listeners listenersOf(const std::string& listenerId) const;
    // Into the order they hear an event in (see the top of this file); `list` comes in the
    // order the listeners were added, which ties keep.
    static void sortForDispatch(Listeners& list);
    static void putInDrawOrder(Listeners& sceneGraphListeners);
    static void placeInDrawOrder(const Node* root, std::vector<std::size_t>& places,
                                 std::size_t& next);
    Listeners ordered(const std::string& listenerId) const;
    static bool hears(const EventListener* listener);
    void dispatchTouch(EventTouch* event);
    void callTouchOneByOne(EventListenerTouchOneByOne* l, Touch* touch, EventTouch* event,
                           bool& claimed);

    // Each listener id's listeners, in the order they were added: an event looks only at its own.
    std::unordered_map<std::string, Listeners> byId_;
    std::size_t count_ = 0;
    // Each node's scene-graph listeners, in the order they were added: a node leaving the stage
    // finds its own without a search.
    std::unordered_map<const Node*, Listeners> perNode_;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine

// Event: the dispatcher, and the listeners and events it carries (touch, custom, accelerometer,
// keys, the mouse's rest and wheel; other folders add their own kinds, such as physics contacts).
//
// Order: fixed priorities below zero, then the scene-graph listeners (the node drawn on top
// first; listeners of one node in the order they were added), then fixed priorities of zero and
// above. A listener whose node is off the stage or paused, or that is disabled, hears nothing.
//
// Dispatch is safe against its handlers: the listener and its node are held for the length of a
// call, a listener added during a dispatch hears from the next event on, a listener removed
// during a dispatch hears nothing more, and a handler may remove its own node.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/StringMap.h"
#include "engine/event/Event.h"
#include "engine/event/EventAcceleration.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListener.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/EventMouse.h"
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
    using Raw = std::vector<EventListener*>;

    // The listeners of one listener id. A listener knows its slot in `list`, so it leaves
    // without a search: it leaves a gap, and the gaps close when no dispatch is walking the
    // list. Once sorted the list is in dispatch order until a listener is added; scene-graph
    // listeners of several nodes are put in draw order again at each dispatch, as the tree may
    // have changed since.
    struct IdList {
        Listeners list;
        std::size_t live = 0;
        std::size_t graph = 0;  // the live ones with a node
        bool sorted = true;
        int walkers = 0;  // dispatches under way that go through `list` by index
    };
    // A node's scene-graph listeners in the order they were added, found through the slot kept
    // on the node.
    struct NodeListeners {
        const Node* node = nullptr;
        Listeners listeners;
    };

    bool add(EventListener* listener);
    static constexpr std::size_t kNoList = std::size_t(-1);
    std::size_t indexOf(std::string_view listenerId);
    IdList* find(std::string_view listenerId);
    const IdList* find(std::string_view listenerId) const;
    // The list of a touch id, found once: lists stay where they are.
    IdList* touchList(std::size_t& index, std::string_view id);
    NodeListeners* listenersOf(const Node* node);
    void attach(EventListener* listener, Node* node);
    void detach(EventListener* listener);
    void freeNodeSlot(const Node* node);
    Listeners liveInOrderAdded(const IdList& ids) const;
    static void sortInOrderAdded(Listeners& listeners);
    static void closeGaps(IdList& ids);

    // The list to go through for one event, in dispatch order: `ids.list` itself, or `copy` when
    // another dispatch is going through the list (a handler sent the same kind of event).
    const Listeners& ordered(IdList& ids, Listeners& copy);
    // Calls `call` with each listener of `ids` that hears, in dispatch order, the listener and its
    // node held for the call, until the event is stopped.
    template <class Call>
    void callInOrder(IdList& ids, Event* event, Call&& call);
    void sortInPlace(IdList& ids);
    // Listeners of one id into the order they hear an event in (see the top of this file).
    void putInDispatchOrder(Raw& listeners);
    void appendInDrawOrder(Raw& out);
    std::size_t rootIndex(const Node* root, uint64_t order);
    void collectTopFirst(const Node* node, Raw& out);
    void collectBelow(const Node* node, Raw& out);
    void appendMarked(const Node* node, Raw& out);
    bool isAbove(const Node* node) const;
    static bool hears(const EventListener* listener);

    void dispatchTouch(EventTouch* event);
    void callTouchOneByOne(EventListenerTouchOneByOne* l, Touch* touch, EventTouch* event,
                           bool& claimed);
    // A touch taken or let go by a one-by-one listener, which joins or leaves claimers_.
    void claim(EventListenerTouchOneByOne* l, Touch* touch);
    void letGo(EventListenerTouchOneByOne* l, Touch* touch);
    void callAllAtOnce(EventListenerTouchAllAtOnce* l, const std::vector<Touch*>& touches,
                       EventTouch* event);

    // Each id's list, where its listeners find it again by index. Lists are never erased and
    // stay where they are as ids are added, so a dispatch may hold on to its list while handlers
    // register listeners of new ids.
    std::deque<IdList> lists_;
    // Looked up by the ids events and listeners carry, without making a string of them.
    StringMap<std::size_t> byId_;
    const std::pair<const std::string, std::size_t>* lastFound_ = nullptr;
    std::size_t oneByOne_ = kNoList, allAtOnce_ = kNoList;
    std::size_t count_ = 0;
    std::vector<NodeListeners> nodes_;
    std::vector<std::size_t> freeNodeSlots_;
    uint64_t nextOrder_ = 0;
    // Scratch of the sorts, which call no handler; kept to spare allocations.
    Raw raw_, before_, graph_, after_;
    std::vector<std::pair<const Node*, uint64_t>> roots_;
    // The nodes above a marked listener's node: the only branches the walk goes down.
    std::vector<const Node*> above_;
    uint64_t sortMark_ = 0;
    Listeners spare_;
    // The registered one-by-one listeners that hold a touch: the only ones a move or an end
    // concerns.
    std::vector<EventListenerTouchOneByOne*> claimers_;
};

}  // namespace engine

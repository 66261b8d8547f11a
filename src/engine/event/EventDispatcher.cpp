#include "engine/event/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

const Node* rootOf(const Node* node) {
    while (node->getParent()) node = node->getParent();
    return node;
}

}  // namespace

bool EventDispatcher::add(EventListener* listener) {
    if (!listener) return false;
    if (listener->registered_) {
        logLine("EventDispatcher: a listener can be registered only once");
        return false;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener '%s' has no handler and is not registered",
            listener->getListenerId().c_str());
        return false;
    }
    listener->registered_ = true;
    listener->order_ = ++nextOrder_;
    byId_[listener->getListenerId()].emplace_back(listener);
    ++count_;
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) {
        logLine("EventDispatcher: a listener can be registered only once");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    if (add(listener))
        perNode_[node].emplace_back(listener);
    else
        listener->node_ = nullptr;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    if (!listener) return;
    if (listener->registered_) {
        logLine("EventDispatcher: a listener can be registered only once");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& name, std::function<void(EventCustom*)> callback) {
    EventListenerCustom* l = EventListenerCustom::create(name, std::move(callback));
    if (l) addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    RefPtr<EventListener> keep(listener);
    listener->registered_ = false;
    if (listener->node_) {
        auto it = perNode_.find(listener->node_);
        if (it != perNode_.end()) {
            std::erase(it->second, keep);
            if (it->second.empty()) perNode_.erase(it);
        }
    }
    listener->node_ = nullptr;
    if (auto* t = dynamic_cast<EventListenerTouchOneByOne*>(listener)) t->claimed_.clear();
    auto bucket = byId_.find(listener->getListenerId());
    if (bucket == byId_.end()) return;
    // Registered once, so listed once.
    auto it = std::find(bucket->second.begin(), bucket->second.end(), keep);
    if (it == bucket->second.end()) return;
    bucket->second.erase(it);
    --count_;
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Every node that leaves the stage asks; most have no listener.
    auto it = node ? perNode_.find(node) : perNode_.end();
    if (it == perNode_.end()) return;
    Listeners gone = std::move(it->second);
    perNode_.erase(it);
    for (auto& l : gone) removeEventListener(l.get());
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    removeEventListenersForListenerId(EventCustom::listenerIdFor(name));
}

void EventDispatcher::removeEventListenersForListenerId(const std::string& listenerId) {
    for (auto& l : listenersOf(listenerId)) removeEventListener(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    Listeners gone;
    for (const auto& [id, bucket] : byId_) gone.insert(gone.end(), bucket.begin(), bucket.end());
    // In the order they were added, as a caller that logs or counts them would expect.
    std::sort(gone.begin(), gone.end(),
              [](const auto& a, const auto& b) { return a->order_ < b->order_; });
    for (auto& l : gone) removeEventListener(l.get());
}

bool EventDispatcher::hasEventListener(const std::string& listenerId) const {
    auto bucket = byId_.find(listenerId);
    return bucket != byId_.end() && !bucket->second.empty();
}

EventDispatcher::Listeners EventDispatcher::listenersOf(const std::string& listenerId) const {
    auto bucket = byId_.find(listenerId);
    return bucket == byId_.end() ? Listeners{} : bucket->second;
}

bool EventDispatcher::hears(const EventListener* l) {
    if (!l->registered_ || !l->enabled_) return false;
    if (!l->node_) return true;
    return l->node_->isRunning() && !l->node_->isPaused();
}

void EventDispatcher::sortForDispatch(Listeners& list) {
    if (list.size() < 2) return;  // a contact roll call, asked once per leaving body
    Listeners before, graph, after;
    for (auto& l : list) (l->node_ ? graph : l->fixedPriority_ < 0 ? before : after).push_back(l);
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    putInDrawOrder(graph);
    list.clear();
    for (Listeners* band : {&before, &graph, &after})
        list.insert(list.end(), band->begin(), band->end());
}

// Numbers the marked nodes under `root` in the order they are drawn: negative z children, the
// node, the others, the order the picture is painted in. Invisible nodes count too: their
// listeners are asked as though they were drawn. One walk, no allocation.
void EventDispatcher::placeInDrawOrder(const Node* root, std::vector<std::size_t>& places,
                                       std::size_t& next) {
    const auto& kids = root->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        placeInDrawOrder(kids[i].get(), places, next);
    if (root->listenerSlot_ != Node::kNoListenerSlot) places[root->listenerSlot_] = next++;
    for (; i < kids.size(); ++i) placeInDrawOrder(kids[i].get(), places, next);
}

void EventDispatcher::putInDrawOrder(Listeners& graph) {
    // Each listener's node is marked with a slot for the length of the sort (no callback runs
    // meanwhile), so the walk below knows a listener's node when it meets one.
    std::vector<const Node*> nodes;
    std::vector<std::size_t> slotOf(graph.size());
    for (std::size_t i = 0; i < graph.size(); ++i) {
        const Node* n = graph[i]->node_;
        if (n->listenerSlot_ == Node::kNoListenerSlot) {
            n->listenerSlot_ = nodes.size();
            nodes.push_back(n);
        }
        slotOf[i] = n->listenerSlot_;
    }
    // Listeners of a single node (a contact handler heard once per contact) walk no tree.
    if (nodes.size() >= 2) {
        // Every tree that holds one of these nodes, numbered one after the other.
        std::vector<const Node*> roots;
        for (const Node* n : nodes) {
            const Node* r = rootOf(n);
            if (std::find(roots.begin(), roots.end(), r) == roots.end()) roots.push_back(r);
        }
        std::vector<std::size_t> places(nodes.size(), 0);
        std::size_t next = 0;
        for (const Node* r : roots) placeInDrawOrder(r, places, next);

        // Drawn last is asked first: a counting sort on the places, which keeps the order of
        // the listeners of one node.
        const std::size_t last = nodes.size() - 1;
        std::vector<std::size_t> rankOf(graph.size());
        std::vector<std::size_t> firstAt(nodes.size() + 1, 0);
        for (std::size_t i = 0; i < graph.size(); ++i) {
            rankOf[i] = last - places[slotOf[i]];
            ++firstAt[rankOf[i] + 1];
        }
        for (std::size_t r = 1; r < firstAt.size(); ++r) firstAt[r] += firstAt[r - 1];
        Listeners out(graph.size());
        for (std::size_t i = 0; i < graph.size(); ++i)
            out[firstAt[rankOf[i]]++] = std::move(graph[i]);
        graph.swap(out);
    }
    for (const Node* n : nodes) n->listenerSlot_ = Node::kNoListenerSlot;
}

EventDispatcher::Listeners EventDispatcher::ordered(const std::string& listenerId) const {
    Listeners out = listenersOf(listenerId);
    sortForDispatch(out);
    return out;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    if (event->getType() == Event::Type::Touch) {
        dispatchTouch(static_cast<EventTouch*>(event));
        return;
    }
    for (auto& l : ordered(event->getListenerId())) {
        if (!hears(l.get())) continue;
        RefPtr<Node> keepNode(l->node_);
        event->currentTarget_ = l->node_;
        l->onEvent(event);
        if (event->isStopped()) break;
    }
    event->currentTarget_ = nullptr;
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    EventCustom event(name);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::callTouchOneByOne(EventListenerTouchOneByOne* l, Touch* touch,
                                        EventTouch* event, bool& claimed) {
    claimed = false;
    switch (event->getEventCode()) {
        case EventTouch::EventCode::Began:
            if (l->onTouchBegan && l->onTouchBegan(touch, event)) {
                claimed = true;
                // A handler that removed its own listener has let the touch go with it.
                if (l->registered_) l->claimed_.emplace_back(touch);
            }
            break;
        case EventTouch::EventCode::Moved:
            if (!l->hasClaimed(touch)) return;
            claimed = true;
            if (l->onTouchMoved) l->onTouchMoved(touch, event);
            break;
        case EventTouch::EventCode::Ended:
        case EventTouch::EventCode::Cancelled: {
            if (!l->hasClaimed(touch)) return;
            claimed = true;
            std::erase_if(l->claimed_, [&](const RefPtr<Touch>& t) { return t.get() == touch; });
            bool ended = event->getEventCode() == EventTouch::EventCode::Ended;
            auto& handler = ended ? l->onTouchEnded : l->onTouchCancelled;
            if (handler) handler(touch, event);
            break;
        }
    }
}

void EventDispatcher::dispatchTouch(EventTouch* event) {
    const bool finishing = event->getEventCode() == EventTouch::EventCode::Ended ||
                           event->getEventCode() == EventTouch::EventCode::Cancelled;
    Listeners oneByOne = listenersOf(EventListenerTouchOneByOne::kListenerId);
    if (event->getEventCode() != EventTouch::EventCode::Began) {
        // A move or an end is heard only by the listeners that claimed one of its touches: no
        // need to place every other one in draw order.
        std::erase_if(oneByOne, [&](const RefPtr<EventListener>& l) {
            const auto* t = static_cast<const EventListenerTouchOneByOne*>(l.get());
            return std::none_of(event->getTouches().begin(), event->getTouches().end(),
                                [&](const Touch* touch) { return t->hasClaimed(touch); });
        });
    }
    sortForDispatch(oneByOne);
    std::vector<Touch*> left = event->getTouches();
    std::vector<RefPtr<Touch>> keepTouches(left.begin(), left.end());

    for (Touch* touch : event->getTouches()) {
        bool swallowed = false;
        for (auto& base : oneByOne) {
            if (!hears(base.get())) continue;
            auto* l = static_cast<EventListenerTouchOneByOne*>(base.get());
            RefPtr<Node> keepNode(l->node_);
            event->currentTarget_ = l->node_;
            bool claimed = false;
            callTouchOneByOne(l, touch, event, claimed);
            if (claimed && l->swallow_) swallowed = true;
            if (swallowed || event->isStopped()) break;
        }
        if (swallowed) std::erase(left, touch);
        if (event->isStopped()) break;
    }

    if (!left.empty() && !event->isStopped()) {
        for (auto& base : ordered(EventListenerTouchAllAtOnce::kListenerId)) {
            if (!hears(base.get())) continue;
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(base.get());
            RefPtr<Node> keepNode(l->node_);
            event->currentTarget_ = l->node_;
            std::function<void(const std::vector<Touch*>&, Event*)>* handler = nullptr;
            switch (event->getEventCode()) {
                case EventTouch::EventCode::Began:
                    handler = &l->onTouchesBegan;
                    break;
                case EventTouch::EventCode::Moved:
                    handler = &l->onTouchesMoved;
                    break;
                case EventTouch::EventCode::Ended:
                    handler = &l->onTouchesEnded;
                    break;
                case EventTouch::EventCode::Cancelled:
                    handler = &l->onTouchesCancelled;
                    break;
            }
            if (*handler) (*handler)(left, event);
            if (event->isStopped()) break;
        }
    }
    event->currentTarget_ = nullptr;

    if (finishing) {
        // A touch that is over is nobody's any more, not even of a listener that was paused.
        for (auto& l : listenersOf(EventListenerTouchOneByOne::kListenerId)) {
            auto* t = static_cast<EventListenerTouchOneByOne*>(l.get());
            for (Touch* touch : event->getTouches())
                std::erase_if(t->claimed_,
                              [&](const RefPtr<Touch>& c) { return c.get() == touch; });
        }
    }
}

}  // namespace engine

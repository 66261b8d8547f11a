#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Numbers every node under `root` in draw order (negative z children, the node, the others), the
// order the picture is painted in. Invisible nodes get their place too: their listeners are asked
// as though they were drawn.
void numberDrawOrder(const Node* root, std::unordered_map<const Node*, std::size_t>& order) {
    const auto& kids = root->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        numberDrawOrder(kids[i].get(), order);
    order.emplace(root, order.size());
    for (; i < kids.size(); ++i) numberDrawOrder(kids[i].get(), order);
}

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
    listeners_.emplace_back(listener);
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
    if (!add(listener)) listener->node_ = nullptr;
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
    listener->node_ = nullptr;
    if (auto* t = dynamic_cast<EventListenerTouchOneByOne*>(listener)) t->claimed_.clear();
    std::erase_if(listeners_, [&](const RefPtr<EventListener>& l) { return l.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node || listeners_.empty()) return;
    std::vector<RefPtr<EventListener>> gone;
    for (const auto& l : listeners_)
        if (l->node_ == node) gone.push_back(l);
    for (auto& l : gone) removeEventListener(l.get());
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    removeEventListenersForListenerId(EventCustom::listenerIdFor(name));
}

void EventDispatcher::removeEventListenersForListenerId(const std::string& listenerId) {
    std::vector<RefPtr<EventListener>> gone;
    for (const auto& l : listeners_)
        if (l->getListenerId() == listenerId) gone.push_back(l);
    for (auto& l : gone) removeEventListener(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> gone = listeners_;
    for (auto& l : gone) removeEventListener(l.get());
}

bool EventDispatcher::hasEventListener(const std::string& listenerId) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const RefPtr<EventListener>& l) {
        return l->getListenerId() == listenerId;
    });
}

bool EventDispatcher::hears(const EventListener* l) {
    if (!l->registered_ || !l->enabled_) return false;
    if (!l->node_) return true;
    return l->node_->isRunning() && !l->node_->isPaused();
}

std::vector<RefPtr<EventListener>> EventDispatcher::ordered(const std::string& listenerId) const {
    std::vector<RefPtr<EventListener>> out;
    bool anyNode = false;
    for (const auto& l : listeners_) {
        if (l->getListenerId() != listenerId) continue;
        out.push_back(l);
        anyNode = anyNode || l->node_;
    }
    if (out.empty()) return out;

    std::unordered_map<const Node*, std::size_t> drawOrder;
    if (anyNode) {
        // Every tree that holds one of these listeners' nodes, numbered one after the other.
        std::vector<const Node*> roots;
        for (const auto& l : out) {
            if (!l->node_) continue;
            const Node* r = rootOf(l->node_);
            if (std::find(roots.begin(), roots.end(), r) == roots.end()) roots.push_back(r);
        }
        for (const Node* r : roots) numberDrawOrder(r, drawOrder);
    }
    // Bands: fixed < 0, then the scene graph, then fixed >= 0.
    auto band = [](const EventListener& l) { return l.node_ ? 1 : (l.fixedPriority_ < 0 ? 0 : 2); };
    std::stable_sort(out.begin(), out.end(),
                     [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                         int ba = band(*a), bb = band(*b);
                         if (ba != bb) return ba < bb;
                         if (ba == 1) {
                             // Drawn later is asked first.
                             std::size_t oa = drawOrder[a->node_], ob = drawOrder[b->node_];
                             return oa > ob;
                         }
                         return a->fixedPriority_ < b->fixedPriority_;
                     });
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
    auto oneByOne = ordered(EventListenerTouchOneByOne::kListenerId);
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
        for (auto& l : listeners_) {
            if (auto* t = dynamic_cast<EventListenerTouchOneByOne*>(l.get())) {
                for (Touch* touch : event->getTouches())
                    std::erase_if(t->claimed_,
                                  [&](const RefPtr<Touch>& c) { return c.get() == touch; });
            }
        }
    }
}

}  // namespace engine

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

constexpr std::string_view kOneByOne = EventListenerTouchOneByOne::kListenerId;
constexpr std::string_view kAllAtOnce = EventListenerTouchAllAtOnce::kListenerId;

// A dispatch going through a list by index: while one is, the list is neither sorted nor closed.
class Walking {
public:
    explicit Walking(int& walkers) : walkers_(walkers) { ++walkers_; }
    ~Walking() { --walkers_; }
    Walking(const Walking&) = delete;
    Walking& operator=(const Walking&) = delete;

private:
    int& walkers_;
};

}  // namespace

// --- registration -----------------------------------------------------------------------------

bool EventDispatcher::add(EventListener* listener) {
    if (!listener) return false;
    if (listener->registered_) {
        logLine("EventDispatcher: a listener can be registered only once");
        return false;
    }
    if (!listener->checkAvailable()) {
        const std::string id(listener->getListenerId());
        log("EventDispatcher: listener '%s' has no handler and is not registered", id.c_str());
        return false;
    }
    listener->registered_ = true;
    listener->order_ = ++nextOrder_;
    std::size_t index = indexOf(listener->getListenerId());
    if (index == kNoList) {
        index = lists_.size();
        byId_.emplace(std::string(listener->getListenerId()), index);
        lists_.emplace_back();
    }
    listener->list_ = index;
    IdList& ids = lists_[index];
    // Listeners that come and go between dispatches would otherwise leave their gaps for good.
    if (ids.walkers == 0 && ids.list.size() >= 2 * ids.live + 8) closeGaps(ids);
    listener->slot_ = ids.list.size();
    ids.list.emplace_back(listener);
    ++ids.live;
    if (listener->node_) ++ids.graph;
    ids.sorted = false;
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
        attach(listener, node);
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
    const bool onNode = listener->node_ != nullptr;
    if (onNode) detach(listener);
    listener->node_ = nullptr;
    listener->onUnregistered();
    if (!claimers_.empty()) std::erase(claimers_, listener);
    if (listener->list_ >= lists_.size()) return;
    IdList& ids = lists_[listener->list_];
    const std::size_t slot = listener->slot_;
    if (slot >= ids.list.size() || ids.list[slot] != listener) return;
    // A gap, not an erase: a dispatch going through the list keeps its places.
    ids.list[slot].reset();
    --ids.live;
    if (onNode) --ids.graph;
    --count_;
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Every node that leaves the stage asks; most have no listener, and their slot says so.
    NodeListeners* mine = node ? listenersOf(node) : nullptr;
    if (!mine) return;
    // Held until all are gone: letting go of a listener may run its owner's code.
    Listeners gone = std::move(mine->listeners);
    freeNodeSlot(node);
    for (auto& l : gone) removeEventListener(l.get());
    gone.clear();
    // The buffer goes back to the slot just freed, so the next node to get a listener there
    // allocates nothing.
    if (!freeNodeSlots_.empty()) {
        Listeners& spare = nodes_[freeNodeSlots_.back()].listeners;
        if (spare.capacity() == 0) spare.swap(gone);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    removeEventListenersForListenerId(EventCustom::listenerIdFor(name));
}

void EventDispatcher::removeEventListenersForListenerId(const std::string& listenerId) {
    const IdList* ids = find(listenerId);
    if (!ids) return;
    for (auto& l : liveInOrderAdded(*ids)) removeEventListener(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    Listeners gone;
    for (const IdList& ids : lists_)
        for (const auto& l : ids.list)
            if (l) gone.push_back(l);
    // In the order they were added, as a caller that logs or counts them would expect.
    sortInOrderAdded(gone);
    for (auto& l : gone) removeEventListener(l.get());
}

bool EventDispatcher::hasEventListener(const std::string& listenerId) const {
    const IdList* ids = find(listenerId);
    return ids && ids->live > 0;
}

// --- bookkeeping ------------------------------------------------------------------------------

std::size_t EventDispatcher::indexOf(std::string_view listenerId) {
    // A step asks for the contact listeners once per body that leaves, a board adds its pieces'
    // listeners one after the other: the id found last is tried first. Ids are never erased,
    // so it stays right.
    if (lastFound_ && lastFound_->first == listenerId) return lastFound_->second;
    auto it = byId_.find(listenerId);
    if (it == byId_.end()) return kNoList;
    lastFound_ = &*it;
    return it->second;
}

EventDispatcher::IdList* EventDispatcher::find(std::string_view listenerId) {
    const std::size_t index = indexOf(listenerId);
    return index == kNoList ? nullptr : &lists_[index];
}

const EventDispatcher::IdList* EventDispatcher::find(std::string_view listenerId) const {
    auto it = byId_.find(listenerId);
    return it == byId_.end() ? nullptr : &lists_[it->second];
}

EventDispatcher::IdList* EventDispatcher::touchList(std::size_t& index, std::string_view id) {
    if (index == kNoList) index = indexOf(id);
    return index == kNoList ? nullptr : &lists_[index];
}

EventDispatcher::NodeListeners* EventDispatcher::listenersOf(const Node* node) {
    const std::size_t slot = node->listenerSlot_;
    if (slot >= nodes_.size() || nodes_[slot].node != node) return nullptr;
    return &nodes_[slot];
}

void EventDispatcher::attach(EventListener* listener, Node* node) {
    NodeListeners* mine = listenersOf(node);
    if (!mine) {
        std::size_t slot = nodes_.size();
        if (freeNodeSlots_.empty()) {
            nodes_.emplace_back();
        } else {
            slot = freeNodeSlots_.back();
            freeNodeSlots_.pop_back();
        }
        node->listenerSlot_ = slot;
        mine = &nodes_[slot];
        mine->node = node;
    }
    mine->listeners.emplace_back(listener);
}

void EventDispatcher::detach(EventListener* listener) {
    NodeListeners* mine = listenersOf(listener->node_);
    if (!mine) return;
    std::erase(mine->listeners, listener);
    if (mine->listeners.empty()) freeNodeSlot(listener->node_);
}

void EventDispatcher::freeNodeSlot(const Node* node) {
    const std::size_t slot = node->listenerSlot_;
    nodes_[slot].node = nullptr;
    nodes_[slot].listeners.clear();
    node->listenerSlot_ = Node::kNoListenerSlot;
    freeNodeSlots_.push_back(slot);
}

EventDispatcher::Listeners EventDispatcher::liveInOrderAdded(const IdList& ids) const {
    Listeners out;
    for (const auto& l : ids.list)
        if (l) out.push_back(l);
    sortInOrderAdded(out);
    return out;
}

void EventDispatcher::sortInOrderAdded(Listeners& listeners) {
    std::sort(listeners.begin(), listeners.end(),
              [](const auto& a, const auto& b) { return a->order_ < b->order_; });
}

void EventDispatcher::closeGaps(IdList& ids) {
    std::size_t to = 0;
    for (std::size_t from = 0; from < ids.list.size(); ++from) {
        if (!ids.list[from]) continue;
        if (to != from) ids.list[to] = std::move(ids.list[from]);
        ids.list[to]->slot_ = to;
        ++to;
    }
    ids.list.resize(to);
}

// --- order ------------------------------------------------------------------------------------

const EventDispatcher::Listeners& EventDispatcher::ordered(IdList& ids, Listeners& copy) {
    const bool stale = !ids.sorted || ids.graph >= 2;
    if (ids.walkers == 0) {
        if (stale)
            sortInPlace(ids);
        else if (ids.list.size() != ids.live)
            closeGaps(ids);
        return ids.list;
    }
    if (!stale) return ids.list;
    raw_.clear();
    for (const auto& l : ids.list)
        if (l) raw_.push_back(l.get());
    putInDispatchOrder(raw_);
    copy.assign(raw_.begin(), raw_.end());
    return copy;
}

void EventDispatcher::sortInPlace(IdList& ids) {
    // The scratch grows once to a board's worth of pieces rather than step by step.
    raw_.clear();
    raw_.reserve(ids.list.size());
    spare_.reserve(ids.list.size());
    for (const auto& l : ids.list)
        if (l) raw_.push_back(l.get());
    putInDispatchOrder(raw_);
    spare_.clear();
    for (EventListener* l : raw_) {
        spare_.push_back(std::move(ids.list[l->slot_]));
        l->slot_ = spare_.size() - 1;
    }
    ids.list.swap(spare_);
    spare_.clear();
    ids.sorted = true;
}

void EventDispatcher::putInDispatchOrder(Raw& listeners) {
    before_.clear();
    graph_.clear();
    graph_.reserve(listeners.size());
    after_.clear();
    for (EventListener* l : listeners)
        (l->node_ ? graph_ : l->fixedPriority_ < 0 ? before_ : after_).push_back(l);
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::sort(before_.begin(), before_.end(), byPriority);
    std::sort(after_.begin(), after_.end(), byPriority);
    listeners.assign(before_.begin(), before_.end());
    appendInDrawOrder(listeners);
    listeners.insert(listeners.end(), after_.begin(), after_.end());
}

// The scene-graph listeners (in graph_), the node drawn last first: a walk of each tree that
// holds one, top first, which meets a node's listeners in the order they were added. Invisible
// nodes count too: their listeners are asked as though they were drawn.
void EventDispatcher::appendInDrawOrder(Raw& out) {
    if (graph_.empty()) return;
    const Node* first = graph_.front()->node_;
    const bool oneNode = std::all_of(graph_.begin(), graph_.end(),
                                     [&](const EventListener* l) { return l->node_ == first; });
    if (oneNode) {
        // A contact or key handler heard once per event walks no tree.
        std::sort(graph_.begin(), graph_.end(), [](const EventListener* a, const EventListener* b) {
            return a->order_ < b->order_;
        });
        out.insert(out.end(), graph_.begin(), graph_.end());
        return;
    }
    // The walk meets the listeners of other ids and kinds too: these ones are marked.
    ++sortMark_;
    // Every tree that holds one of the nodes; of two trees, the one whose first listener came
    // later is asked first, as though it were drawn after the other.
    roots_.clear();
    above_.clear();
    const Node* parent = nullptr;
    std::size_t root = 0;  // in roots_
    for (EventListener* l : graph_) {
        l->sortMark_ = sortMark_;
        // Pieces of one board share their parent, and so their tree.
        if (roots_.empty() || !parent || l->node_->getParent() != parent) {
            parent = l->node_->getParent();
            root = rootIndex(rootOf(l->node_), l->order_);
            for (const Node* n = parent; n && !isAbove(n); n = n->getParent()) above_.push_back(n);
        }
        roots_[root].second = std::min(roots_[root].second, l->order_);
    }
    std::sort(roots_.begin(), roots_.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    for (auto r = roots_.rbegin(); r != roots_.rend(); ++r) collectTopFirst(r->first, out);
}

std::size_t EventDispatcher::rootIndex(const Node* root, uint64_t order) {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].first == root) return i;
    roots_.emplace_back(root, order);
    return roots_.size() - 1;
}

// The reverse of the order the picture is painted in (negative z children, the node, the
// others). Only the branches that lead to a marked listener are walked: the rest of the picture
// (labels, effects, the pieces' own decorations) adds nothing.
void EventDispatcher::collectTopFirst(const Node* node, Raw& out) {
    const auto& kids = node->getChildren();
    std::size_t i = kids.size();
    for (; i > 0 && kids[i - 1]->getLocalZOrder() >= 0; --i) collectBelow(kids[i - 1].get(), out);
    appendMarked(node, out);
    for (; i > 0; --i) collectBelow(kids[i - 1].get(), out);
}

inline void EventDispatcher::collectBelow(const Node* node, Raw& out) {
    if (!node->getChildren().empty() && isAbove(node))
        collectTopFirst(node, out);
    else
        appendMarked(node, out);
}

inline void EventDispatcher::appendMarked(const Node* node, Raw& out) {
    if (const NodeListeners* mine = listenersOf(node))
        for (const auto& l : mine->listeners)
            if (l->sortMark_ == sortMark_) out.push_back(l.get());
}

bool EventDispatcher::isAbove(const Node* node) const {
    return std::find(above_.begin(), above_.end(), node) != above_.end();
}

void EventDispatcher::claim(EventListenerTouchOneByOne* l, Touch* touch) {
    if (l->claimed_.empty()) claimers_.push_back(l);
    l->claimed_.emplace_back(touch);
}

void EventDispatcher::letGo(EventListenerTouchOneByOne* l, Touch* touch) {
    if (l->claimed_.empty()) return;
    std::erase_if(l->claimed_, [&](const RefPtr<Touch>& t) { return t.get() == touch; });
    if (l->claimed_.empty()) std::erase(claimers_, l);
}

bool EventDispatcher::hears(const EventListener* l) {
    if (!l->registered_ || !l->enabled_) return false;
    if (!l->node_) return true;
    return l->node_->isRunning() && !l->node_->isPaused();
}

// --- dispatch ---------------------------------------------------------------------------------

template <class Call>
void EventDispatcher::callInOrder(IdList& ids, Event* event, Call&& call) {
    Listeners copy;
    const Listeners& order = ordered(ids, copy);
    Walking walking(ids.walkers);
    // Indices, not iterators: a listener added meanwhile goes after the end seen here.
    for (std::size_t i = 0, n = order.size(); i < n; ++i) {
        EventListener* l = order[i].get();
        if (!l || !hears(l)) continue;
        RefPtr<EventListener> keep(l);
        RefPtr<Node> keepNode(l->node_);
        event->currentTarget_ = l->node_;
        call(l);
        if (event->isStopped()) break;
    }
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    if (event->getType() == Event::Type::Touch) {
        dispatchTouch(static_cast<EventTouch*>(event));
        return;
    }
    IdList* ids = find(event->getListenerId());
    if (!ids || ids->live == 0) return;
    callInOrder(*ids, event, [&](EventListener* l) { l->onEvent(event); });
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
            if (l->touchBegan(touch, event)) {
                claimed = true;
                // A handler that removed its own listener has let the touch go with it.
                if (l->registered_) claim(l, touch);
            }
            break;
        case EventTouch::EventCode::Moved:
            if (!l->hasClaimed(touch)) return;
            claimed = true;
            l->touchMoved(touch, event);
            break;
        case EventTouch::EventCode::Ended:
        case EventTouch::EventCode::Cancelled: {
            if (!l->hasClaimed(touch)) return;
            claimed = true;
            letGo(l, touch);
            if (event->getEventCode() == EventTouch::EventCode::Ended)
                l->touchEnded(touch, event);
            else
                l->touchCancelled(touch, event);
            break;
        }
    }
}

void EventDispatcher::callAllAtOnce(EventListenerTouchAllAtOnce* l,
                                    const std::vector<Touch*>& touches, EventTouch* event) {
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
    if (*handler) (*handler)(touches, event);
}

void EventDispatcher::dispatchTouch(EventTouch* event) {
    const bool finishing = event->getEventCode() == EventTouch::EventCode::Ended ||
                           event->getEventCode() == EventTouch::EventCode::Cancelled;
    std::vector<Touch*> left = event->getTouches();
    std::vector<RefPtr<Touch>> keepTouches(left.begin(), left.end());

    if (IdList* ids = touchList(oneByOne_, kOneByOne); ids && ids->live > 0) {
        // Only the listeners a touch concerns are put in draw order: for a start, those that
        // could claim it; for a move or an end, those that did.
        const std::vector<Touch*>& touches = event->getTouches();
        raw_.clear();
        if (event->getEventCode() == EventTouch::EventCode::Began) {
            for (const auto& l : ids->list) {
                if (!l || !hears(l.get())) continue;
                auto* t = static_cast<EventListenerTouchOneByOne*>(l.get());
                if (std::any_of(touches.begin(), touches.end(),
                                [&](const Touch* touch) { return t->mayClaim(touch); }))
                    raw_.push_back(t);
            }
        } else {
            for (EventListenerTouchOneByOne* t : claimers_)
                if (std::any_of(touches.begin(), touches.end(),
                                [&](const Touch* touch) { return t->hasClaimed(touch); }))
                    raw_.push_back(t);
        }
        putInDispatchOrder(raw_);
        Listeners copy(raw_.begin(), raw_.end());
        const Listeners* order = &copy;
        Walking walking(ids->walkers);
        const std::size_t n = order->size();
        for (Touch* touch : event->getTouches()) {
            bool swallowed = false;
            for (std::size_t i = 0; i < n; ++i) {
                EventListener* base = (*order)[i].get();
                if (!base || !hears(base)) continue;
                auto* l = static_cast<EventListenerTouchOneByOne*>(base);
                RefPtr<EventListener> keep(l);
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
    }

    if (!left.empty() && !event->isStopped()) {
        if (IdList* ids = touchList(allAtOnce_, kAllAtOnce); ids && ids->live > 0) {
            callInOrder(*ids, event, [&](EventListener* l) {
                callAllAtOnce(static_cast<EventListenerTouchAllAtOnce*>(l), left, event);
            });
        }
    }
    event->currentTarget_ = nullptr;

    if (finishing) {
        // A touch that is over is nobody's any more, not even of a listener that was paused.
        // Letting go of a touch calls no handler, so the claimers stay as they are meanwhile.
        for (std::size_t i = claimers_.size(); i > 0; --i) {
            EventListenerTouchOneByOne* l = claimers_[i - 1];
            for (Touch* touch : event->getTouches()) letGo(l, touch);
        }
    }
}

}  // namespace engine

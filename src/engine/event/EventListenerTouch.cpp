/*
 * Creates the two kinds of touch listener and tells whether a one-by-one listener holds a touch.
 */
#include "engine/event/EventListenerTouch.h"

#include <algorithm>

#include "engine/event/Touch.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return engine::create<EventListenerTouchOneByOne>();
}

// Compares addresses, not touch ids: another Touch object with the same id does not count as
// claimed.
bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::any_of(claimed_.begin(), claimed_.end(),
                       [&](const RefPtr<Touch>& t) { return t.get() == touch; });
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return engine::create<EventListenerTouchAllAtOnce>();
}

}  // namespace engine

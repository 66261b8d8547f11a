/*
 * Creates a touch with its three positions equal, so getDelta is zero until moveTo.
 */
#include "engine/event/Touch.h"

namespace engine {

Touch* Touch::create(int id, Vec2 location) {
    return createWith<Touch>([&](Touch& t) {
        t.id_ = id;
        t.location_ = t.previous_ = t.start_ = location;
        return true;
    });
}

}  // namespace engine

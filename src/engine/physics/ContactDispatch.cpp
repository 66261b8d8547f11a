// How a contact reaches its listeners: through the engine's event dispatcher.
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool PhysicsWorld::notify(PhysicsContact& contact, PhysicsContact::EventCode code) {
    contact.code_ = code;
    return true;
}

}  // namespace engine

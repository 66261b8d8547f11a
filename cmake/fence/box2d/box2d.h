// The fence: this header is not for game or host code (see cmake/Fence.cmake).
#error "fenced: Box2D belongs to the engine core (engine/physics); use engine::PhysicsWorld and PhysicsBody"

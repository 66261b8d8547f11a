/*
 * Builds the root node at design size, with its position at the lower-left corner while scale and
 * rotation still work about the centre, and on request gives it a physics world.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Log.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Scene* Scene::create() {
    return engine::create<Scene>();
}

Scene* Scene::createWithPhysics() {
    return createWith<Scene>([](Scene& s) { return s.initWithPhysics(); });
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size(kDesignWidth, kDesignHeight));
    return true;
}

bool Scene::initWithPhysics() {
    if (!init()) return false;
    PhysicsWorld* world = PhysicsWorld::create();
    if (!world) return false;
    world_ = world;
    // world_ is a plain pointer; this counted reference keeps the world alive for it.
    worldHold_ = world;
    return true;
}

Scene::~Scene() = default;

}  // namespace engine

// Scene: the root of a picture the director runs, the size of the design space. A scene made with
// physics owns the physics world its bodies live in; the director steps it once a tick.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class PhysicsWorld;

class Scene : public Node {
public:
    static Scene* create();
    // Null if the physics world cannot be made.
    static Scene* createWithPhysics();
    bool init() override;
    bool initWithPhysics();

    PhysicsWorld* getPhysicsWorld() const { return world_; }

protected:
    ~Scene() override;

private:
    PhysicsWorld* world_ = nullptr;
    RefPtr<Ref> worldHold_;  // the counted reference behind world_
};

}  // namespace engine

// Touch: one finger (or the mouse) on the screen, in design units.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 location);
    bool init() { return true; }

    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // The host side: a new position (the previous one is kept).
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

}  // namespace engine

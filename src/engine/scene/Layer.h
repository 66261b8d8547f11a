// Layer: a full-screen node. Its position is its lower-left corner and its anchor the middle, so
// scaling an overlay grows it from the middle of the screen.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine

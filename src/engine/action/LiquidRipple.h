// Action: the liquid ripple, a grid action that sways every vertex of a NodeGrid's mesh in x and
// y; the skill bar runs it forever.
#pragma once

#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Math.h"

namespace engine {

class NodeGrid;

class LiquidRipple : public ActionInterval {
public:
    // gridSize: columns x rows of the mesh; waves: full swings per run; amplitude in design units.
    static LiquidRipple* create(float duration, Size gridSize, unsigned waves, float amplitude);
    bool initWithDuration(float duration, Size gridSize, unsigned waves, float amplitude);

    // On a NodeGrid the mesh takes the grid size; on any other node the action does nothing.
    void startWithTarget(Node* target) override;
    // Vertex at rest r moves to r + amplitude * (sin(2 pi waves t + r.x / 100),
    // sin(2 pi waves t + r.y / 100)), t the fraction of the run. With whole waves the end looks
    // like the start, so a repeated ripple loops without a jump; the mesh stays as the last
    // step left it.
    void update(float t) override;
    LiquidRipple* clone() const override;

private:
    float phaseAt(float t) const;
    // Where one coordinate at rest goes at that phase.
    float sway(float rest, float phase) const;

    Size gridSize_;
    unsigned waves_ = 0;
    float amplitude_ = 0;
    NodeGrid* grid_ = nullptr;    // the target, when it is a NodeGrid
    std::vector<float> columnX_;  // each column's x this step
};

}  // namespace engine

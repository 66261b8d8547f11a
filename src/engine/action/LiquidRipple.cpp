#include "engine/action/LiquidRipple.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/scene/NodeGrid.h"

namespace engine {

LiquidRipple* LiquidRipple::create(float duration, Size gridSize, unsigned waves, float amplitude) {
    return createWith<LiquidRipple>(
        [&](LiquidRipple& a) { return a.initWithDuration(duration, gridSize, waves, amplitude); });
}

bool LiquidRipple::initWithDuration(float duration, Size gridSize, unsigned waves,
                                    float amplitude) {
    if (!(gridSize.width >= 1 && gridSize.height >= 1)) return false;
    // Kept within what the mesh takes, so a repeated run finds the mesh it made.
    gridSize_ = Size(std::floor(std::min(gridSize.width, float(NodeGrid::kMaxCells))),
                     std::floor(std::min(gridSize.height, float(NodeGrid::kMaxCells))));
    waves_ = waves;
    amplitude_ = std::isfinite(amplitude) ? amplitude : 0;
    return ActionInterval::initWithDuration(duration);
}

void LiquidRipple::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    grid_ = dynamic_cast<NodeGrid*>(target);
    if (!grid_) {
        log("LiquidRipple: run on a node that is not a NodeGrid; it does nothing");
        return;
    }
    int cols = int(gridSize_.width), rows = int(gridSize_.height);
    // A repeated run keeps the mesh it bent: the next step moves it on without a rest frame.
    if (!grid_->hasGrid() || grid_->getGridColumns() != cols || grid_->getGridRows() != rows)
        grid_->setGridSize(cols, rows);
}

Vec2 LiquidRipple::displaced(Vec2 rest, float t) const {
    float phase = 2 * std::numbers::pi_v<float> * float(waves_) * t;
    return {rest.x + amplitude_ * std::sin(phase + rest.x * 0.01f),
            rest.y + amplitude_ * std::sin(phase + rest.y * 0.01f)};
}

void LiquidRipple::update(float t) {
    if (!grid_ || !target_ || !grid_->hasGrid()) return;
    for (int j = 0; j <= grid_->getGridRows(); ++j)
        for (int i = 0; i <= grid_->getGridColumns(); ++i)
            grid_->setVertex(i, j, displaced(grid_->getRestVertex(i, j), t));
}

LiquidRipple* LiquidRipple::clone() const {
    return create(duration_, gridSize_, waves_, amplitude_);
}

}  // namespace engine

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

float LiquidRipple::phaseAt(float t) const {
    return 2 * std::numbers::pi_v<float> * float(waves_) * t;
}

float LiquidRipple::sway(float rest, float phase) const {
    return rest + amplitude_ * std::sin(phase + rest * 0.01f);
}

void LiquidRipple::update(float t) {
    if (!grid_ || !target_ || !grid_->hasGrid()) return;
    // A vertex's x sways with its column and its y with its row, so one sine per column and one
    // per row place the whole mesh (not two for each of its vertices, every tick).
    const int columns = grid_->getGridColumns(), rows = grid_->getGridRows();
    const float phase = phaseAt(t);
    columnX_.resize(std::size_t(columns) + 1);
    for (int i = 0; i <= columns; ++i)
        columnX_[std::size_t(i)] = sway(grid_->getRestVertex(i, 0).x, phase);
    for (int j = 0; j <= rows; ++j) {
        const float y = sway(grid_->getRestVertex(0, j).y, phase);
        for (int i = 0; i <= columns; ++i) grid_->setVertex(i, j, {columnX_[std::size_t(i)], y});
    }
}

LiquidRipple* LiquidRipple::clone() const {
    return create(duration_, gridSize_, waves_, amplitude_);
}

}  // namespace engine

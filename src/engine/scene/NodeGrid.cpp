#include "engine/scene/NodeGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

NodeGrid* NodeGrid::create() {
    return engine::create<NodeGrid>();
}

NodeGrid::~NodeGrid() = default;

bool NodeGrid::init() {
    if (!Node::init()) return false;
    gridRect_ = Rect(0, 0, kDesignWidth, kDesignHeight);
    return true;
}

void NodeGrid::setGridSize(int columns, int rows) {
    columns_ = std::clamp(columns, 1, kMaxCells);
    rows_ = std::clamp(rows, 1, kMaxCells);
    // The mesh is built here, once: a frame only hands it to the draw list, with whatever
    // positions the grid actions gave its vertices.
    const Color4B white{255, 255, 255, 255};
    mesh_.resize(std::size_t(columns_ + 1) * std::size_t(rows_ + 1));
    for (int j = 0; j <= rows_; ++j) {
        for (int i = 0; i <= columns_; ++i) {
            Vec2 rest = getRestVertex(i, j);
            // The texture holds the whole design area, its top row at the top of the design.
            Vec2 uv{rest.x / kDesignWidth, 1 - rest.y / kDesignHeight};
            mesh_[slot(i, j)] = {rest, uv, white};
        }
    }
    meshIndices_.clear();
    meshIndices_.reserve(std::size_t(columns_) * std::size_t(rows_) * 6);
    for (int j = 0; j < rows_; ++j) {
        for (int i = 0; i < columns_; ++i) {
            auto bl = uint16_t(slot(i, j)), br = uint16_t(slot(i + 1, j));
            auto tl = uint16_t(slot(i, j + 1)), tr = uint16_t(slot(i + 1, j + 1));
            meshIndices_.insert(meshIndices_.end(), {bl, br, tl, tl, br, tr});
        }
    }
}

void NodeGrid::clearGrid() {
    columns_ = rows_ = 0;
    mesh_.clear();
    meshIndices_.clear();
    target_ = nullptr;
}

void NodeGrid::setGridRect(const Rect& rect) {
    gridRect_ = rect;
    if (hasGrid()) setGridSize(columns_, rows_);
}

Vec2 NodeGrid::getRestVertex(int i, int j) const {
    if (!hasGrid()) return {};
    return {gridRect_.minX() + gridRect_.size.width * float(i) / float(columns_),
            gridRect_.minY() + gridRect_.size.height * float(j) / float(rows_)};
}

Vec2 NodeGrid::getVertex(int i, int j) const {
    return validVertex(i, j) ? mesh_[slot(i, j)].pos : Vec2();
}

void NodeGrid::setVertex(int i, int j, Vec2 position) {
    if (validVertex(i, j)) mesh_[slot(i, j)].pos = position;
}

void NodeGrid::ensureTarget() {
    // As many pixels as the design area takes on the screen, so the picture is as sharp through
    // the grid as without it; up to twice the design size, past which a full-screen target costs
    // more memory (15 MB at 2x) than the sharpness is worth.
    float scale = 1;
    if (RenderDevice* device = currentRenderDevice()) scale = device->fit().scale;
    if (!std::isfinite(scale) || scale <= 0) scale = 1;
    scale = std::clamp(scale, 0.25f, 2.0f);
    int w = std::max(1, int(std::lround(kDesignWidth * scale)));
    int h = std::max(1, int(std::lround(kDesignHeight * scale)));
    if (target_ && target_->pixelsWide() == w && target_->pixelsHigh() == h) return;
    target_ = Texture::createRenderTarget(w, h);
    if (target_) target_->setName("grid target");
}

void NodeGrid::visit(DrawList& list, const Affine& parentToWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    if (!hasGrid()) {
        Node::visit(list, parentToWorld, parentOpacity);
        return;
    }
    ensureTarget();
    if (!target_) {
        Node::visit(list, parentToWorld, parentOpacity);
        return;
    }
    // The children are drawn into the texture where they stand in the world; the mesh then
    // carries the texture in world coordinates, so nothing is moved twice.
    Affine world = parentToWorld * getNodeToParentTransform();
    list.beginTarget(target_.get());
    visitChildren(list, world, mulOpacity(opacity_, parentOpacity));
    list.endTarget();
    drawMesh(list);
}

void NodeGrid::drawMesh(DrawList& list) {
    list.addTriangles(target_.get(), BlendMode::Alpha, mesh_.data(), uint32_t(mesh_.size()),
                      meshIndices_.data(), uint32_t(meshIndices_.size()));
}

}  // namespace engine

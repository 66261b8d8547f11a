// Scene: a node that draws its children into a texture and that texture through a mesh of cells,
// which grid actions (the liquid ripple of the skill bar) bend. The bending is only a look: the
// children stand, and are hit, where they are.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

class NodeGrid : public Node {
public:
    static NodeGrid* create();
    bool init() override;

    // Starts drawing through a mesh of columns x rows cells over the grid rectangle, every vertex
    // at rest. Sizes are kept within 1..kMaxCells.
    void setGridSize(int columns, int rows);
    // Back to drawing the children directly.
    void clearGrid();
    bool hasGrid() const { return columns_ > 0; }
    int getGridColumns() const { return columns_; }
    int getGridRows() const { return rows_; }

    // The world (design) rectangle the mesh covers; by default the whole design area, which is
    // also what the texture holds.
    void setGridRect(const Rect& rect);
    const Rect& getGridRect() const { return gridRect_; }

    // Vertex (i, j), i = 0..columns from the left, j = 0..rows from the bottom.
    Vec2 getRestVertex(int i, int j) const;
    Vec2 getVertex(int i, int j) const;
    void setVertex(int i, int j, Vec2 position);

    // The texture the children were last drawn into (null before the first grid frame).
    Texture* getTarget() const { return target_.get(); }

    void visit(DrawList& list, const Affine& parentToWorld, uint8_t parentOpacity) override;

    static constexpr int kMaxCells = 200;

protected:
    ~NodeGrid() override;

private:
    std::size_t slot(int i, int j) const { return std::size_t(j) * std::size_t(columns_ + 1) + i; }
    bool validVertex(int i, int j) const {
        return hasGrid() && i >= 0 && j >= 0 && i <= columns_ && j <= rows_;
    }
    void ensureTarget();
    void drawMesh(DrawList& list);

    int columns_ = 0, rows_ = 0;
    Rect gridRect_;
    // Vertex (i, j) at slot(i, j): where the grid actions put it, and its rest texture point.
    std::vector<Vertex> mesh_;
    std::vector<uint16_t> meshIndices_;
    RefPtr<Texture> target_;
};

}  // namespace engine

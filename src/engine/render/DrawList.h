// Render: what one visit of the scene produces, independent of drawing hardware. A list of
// textured, coloured triangles in draw order, in design units (origin bottom left, y up); the
// render device maps design units to pixels through the show-all fit.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

enum class BlendMode : uint8_t {
    Alpha,     // straight alpha: src*a + dst*(1-a), the default for pictures and text
    Additive,  // src*a + dst, for glowing particles
};

struct Vertex {
    Vec2 pos;       // design units
    Vec2 uv;        // 0..1 across the texture, (0, 0) at the texture's top left
    Color4B color;  // multiplied with the texture; alpha carries the node's opacity
};

struct DrawCommand {
    enum class Kind : uint8_t {
        Triangles,    // indexCount indices from firstIndex, with texture (null: plain colour)
        BeginTarget,  // draw what follows into `texture` (a render target), cleared first
        EndTarget,    // back to the previous target
    };
    Kind kind = Kind::Triangles;
    Texture* texture = nullptr;  // not owned: the scene keeps it alive until the list is drawn
    BlendMode blend = BlendMode::Alpha;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class DrawList {
public:
    // Room for a busy frame of the game, so a new list does not grow step by step through its
    // first frame.
    DrawList();

    void clear() {
        vertices_.clear();
        indices_.clear();
        commands_.clear();
    }

    // Appends triangles; consecutive calls with the same texture and blend merge into one command.
    void addTriangles(Texture* texture, BlendMode blend, const Vertex* verts, uint32_t vertexCount,
                      const uint16_t* localIndices, uint32_t indexCount);
    // A quad given as bottom-left, bottom-right, top-left, top-right.
    void addQuad(Texture* texture, BlendMode blend, const Vertex quad[4]);
    // quadCount quads one after another, four vertices each in addQuad's order; the list numbers
    // their triangles itself, so a caller with many quads needs no table of indices.
    void addQuads(Texture* texture, BlendMode blend, const Vertex* quads, uint32_t quadCount);

    void beginTarget(Texture* target);
    void endTarget();

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }

private:
    // A quad's two triangles, by its corners in addQuad's order.
    static constexpr uint32_t kQuadCorners[6] = {0, 1, 2, 2, 1, 3};

    // Counts the indices just appended into the last command, or starts a new one when the
    // texture or blend differs.
    void appendIndices(Texture* texture, BlendMode blend, uint32_t indexCount);

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawCommand> commands_;
};

// Inline, with appendIndices: every sprite and digit of a frame comes through here, and a caller
// that builds its quad just before has it written straight into the list.
inline void DrawList::appendIndices(Texture* texture, BlendMode blend, uint32_t indexCount) {
    const bool merge = !commands_.empty() &&
                       commands_.back().kind == DrawCommand::Kind::Triangles &&
                       commands_.back().texture == texture && commands_.back().blend == blend;
    if (!merge) {
        DrawCommand cmd;
        cmd.texture = texture;
        cmd.blend = blend;
        cmd.firstIndex = static_cast<uint32_t>(indices_.size() - indexCount);
        commands_.push_back(cmd);
    }
    commands_.back().indexCount += indexCount;
}

inline void DrawList::addQuad(Texture* texture, BlendMode blend, const Vertex quad[4]) {
    const auto v = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), quad, quad + 4);
    // One quad, the common case, copies its indices in as a range: cheaper than growing the
    // list and writing into it, which pays for many quads at once.
    uint32_t triangles[6];
    for (int k = 0; k < 6; ++k) triangles[k] = v + kQuadCorners[k];
    indices_.insert(indices_.end(), triangles, triangles + 6);
    appendIndices(texture, blend, 6);
}

}  // namespace engine

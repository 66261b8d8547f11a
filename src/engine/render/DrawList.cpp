#include "engine/render/DrawList.h"

namespace engine {

void DrawList::addTriangles(Texture* texture, BlendMode blend, const Vertex* verts,
                            uint32_t vertexCount, const uint16_t* localIndices,
                            uint32_t indexCount) {
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), verts, verts + vertexCount);
    bool merge = !commands_.empty() && commands_.back().kind == DrawCommand::Kind::Triangles &&
                 commands_.back().texture == texture && commands_.back().blend == blend;
    if (!merge) {
        DrawCommand cmd;
        cmd.texture = texture;
        cmd.blend = blend;
        cmd.firstIndex = static_cast<uint32_t>(indices_.size());
        commands_.push_back(cmd);
    }
    for (uint32_t i = 0; i < indexCount; ++i) indices_.push_back(base + localIndices[i]);
    commands_.back().indexCount += indexCount;
}

void DrawList::addQuad(Texture* texture, BlendMode blend, const Vertex quad[4]) {
    static const uint16_t kQuad[6] = {0, 1, 2, 2, 1, 3};
    addTriangles(texture, blend, quad, 4, kQuad, 6);
}

void DrawList::beginTarget(Texture* target) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::BeginTarget;
    cmd.texture = target;
    cmd.firstIndex = static_cast<uint32_t>(indices_.size());
    commands_.push_back(cmd);
}

void DrawList::endTarget() {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::EndTarget;
    cmd.firstIndex = static_cast<uint32_t>(indices_.size());
    commands_.push_back(cmd);
}

}  // namespace engine

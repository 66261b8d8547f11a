#include "engine/render/DrawList.h"

namespace engine {

namespace {

// A full box of candies with their score labels and the particles of a big pop: some 1,200 quads,
// in over 64 runs of one texture (pieces, digits and bursts take turns), fewer than 256.
constexpr std::size_t kReservedQuads = 2048;
constexpr std::size_t kReservedCommands = 256;

}  // namespace

DrawList::DrawList() {
    vertices_.reserve(kReservedQuads * 4);
    indices_.reserve(kReservedQuads * 6);
    commands_.reserve(kReservedCommands);
}

void DrawList::addTriangles(Texture* texture, BlendMode blend, const Vertex* verts,
                            uint32_t vertexCount, const uint16_t* localIndices,
                            uint32_t indexCount) {
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), verts, verts + vertexCount);
    // Grown once and written in place: a burst of particles hands over hundreds of indices.
    const std::size_t first = indices_.size();
    indices_.resize(first + indexCount);
    uint32_t* out = indices_.data() + first;
    for (uint32_t i = 0; i < indexCount; ++i) out[i] = base + localIndices[i];
    appendIndices(texture, blend, indexCount);
}

void DrawList::addQuads(Texture* texture, BlendMode blend, const Vertex* quads,
                        uint32_t quadCount) {
    if (quadCount == 0) return;
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), quads, quads + std::size_t(quadCount) * 4);
    const std::size_t first = indices_.size();
    indices_.resize(first + std::size_t(quadCount) * 6);
    uint32_t* out = indices_.data() + first;
    for (uint32_t q = 0; q < quadCount; ++q, out += 6)
        for (int k = 0; k < 6; ++k) out[k] = base + q * 4 + kQuadCorners[k];
    appendIndices(texture, blend, quadCount * 6);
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

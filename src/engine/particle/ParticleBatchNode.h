// Particle: draws the particle systems under it, which share its texture, as one batch (see
// ParticleSystem.h).
#pragma once

#include <vector>

#include "engine/particle/ParticleSystem.h"

namespace engine {

class ParticleBatchNode : public Node {
public:
    // At most `capacity` particles are drawn per frame, the systems in child order.
    static ParticleBatchNode* createWithTexture(Texture* texture, int capacity);
    bool initWithTexture(Texture* texture, int capacity);

    Texture* getTexture() const { return texture_.get(); }
    int getCapacity() const { return capacity_; }

    // Only particle systems belong here; a system of another texture is drawn on its own,
    // after the batch, and said so once in the log.
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;

    void visit(DrawList& list, const Affine& parentToWorld, uint8_t parentOpacity) override;

    ParticleBatchNode() = default;

protected:
    ~ParticleBatchNode() override = default;

private:
    bool accepts(Node* child);

    RefPtr<Texture> texture_;
    int capacity_ = 0;
    std::vector<Vertex> quads_;
};

}  // namespace engine

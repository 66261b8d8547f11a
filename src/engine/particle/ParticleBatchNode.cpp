/*
 * Gathers the quads of the child particle systems into one vertex buffer and submits them in a
 * single call. Children are checked when added, which lets the drawing pass treat each one as a
 * particle system. Systems with another texture are set aside and visited after the batch,
 * whatever their place among the children.
 */
#include "engine/particle/ParticleBatchNode.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture* texture, int capacity) {
    return createWith<ParticleBatchNode>(
        [&](ParticleBatchNode& b) { return b.initWithTexture(texture, capacity); });
}

bool ParticleBatchNode::initWithTexture(Texture* texture, int capacity) {
    // A negative capacity must be refused before the cast to an unsigned size below, where it
    // would become huge.
    if (!Node::init() || capacity < 0) return false;
    texture_ = texture;
    capacity_ = capacity;
    quads_.reserve(std::size_t(capacity) * 4);
    return true;
}

bool ParticleBatchNode::accepts(Node* child) {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system) {
        logLine("ParticleBatchNode: only particle systems can be added");
        return false;
    }
    if (system->getTexture() != texture_.get()) {
        log("ParticleBatchNode: a system with texture '%s' joins a batch of '%s'; it is drawn "
            "apart",
            system->getTexture() ? system->getTexture()->name().c_str() : "",
            texture_ ? texture_->name().c_str() : "");
    }
    return true;
}

void ParticleBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (accepts(child)) Node::addChild(child, localZOrder, tag);
}

void ParticleBatchNode::visit(DrawList& list, const Affine& parentToWorld, uint8_t parentOpacity) {
    if (!isVisible()) return;
    const Affine toWorld = parentToWorld * getNodeToParentTransform();
    const uint8_t displayed = mulOpacity(getOpacity(), parentOpacity);
    // With cascading off the children are drawn as if the batch were fully opaque.
    const uint8_t down = isCascadeOpacityEnabled() ? displayed : 255;
    quads_.clear();
    std::size_t left = std::size_t(capacity_);
    std::vector<ParticleSystem*> apart;
    BlendMode blend = BlendMode::Alpha;
    bool first = true;
    for (const auto& child : getChildren()) {
        auto* system = static_cast<ParticleSystem*>(child.get());
        if (!system->isVisible()) continue;
        if (system->getTexture() != texture_.get()) {
            apart.push_back(system);
            continue;
        }
        // One call carries one blend mode, so the first visible system with the batch's texture
        // decides it for the others.
        if (first) blend = system->getBlendMode();
        first = false;
        const Affine childToWorld = toWorld * system->getNodeToParentTransform();
        // The systems share one budget: with a capacity of 100, a first that reports 60 leaves 40
        // for the next. The count is unsigned, so a result above `left` would wrap round.
        left -=
            system->appendQuads(quads_, childToWorld, mulOpacity(system->getOpacity(), down), left);
    }
    list.addQuads(texture_.get(), blend, quads_.data(), uint32_t(quads_.size() / 4));
    for (ParticleSystem* system : apart) system->visit(list, toWorld, down);
}

}  // namespace engine

// Particle: the short burst thrown out in all directions (see ParticleSystem.h).
#pragma once

#include "engine/particle/ParticleSystem.h"

namespace engine {

class ParticleExplosion : public ParticleSystem {
public:
    // Emits for 0.1 s at totalParticles ÷ life per second, the life being the preset's (5 s ±
    // 2 s) at creation: a later setLife changes how long particles live, not how many come out.
    static ParticleExplosion* createWithTotalParticles(int totalParticles);
    bool initWithTotalParticles(int totalParticles);

    // Out of line for the same reason as ParticleSystem's: one burst per popped piece.
    ParticleExplosion();

protected:
    ~ParticleExplosion() override = default;
};

}  // namespace engine

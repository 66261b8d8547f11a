/*
 * Fills in a ParticleSystem's settings as a brief burst once the base init has set the cap and
 * scheduled updates.
 */
#include "engine/particle/ParticleExplosion.h"

namespace engine {

ParticleExplosion::ParticleExplosion() = default;

ParticleExplosion* ParticleExplosion::createWithTotalParticles(int totalParticles) {
    return createWith<ParticleExplosion>(
        [&](ParticleExplosion& p) { return p.initWithTotalParticles(totalParticles); });
}

bool ParticleExplosion::initWithTotalParticles(int totalParticles) {
    // The base would accept zero or less as an empty system, so it is refused first.
    if (totalParticles <= 0 || !ParticleSystem::initWithTotalParticles(totalParticles)) {
        return false;
    }
    duration_ = 0.1f;
    angle_ = 0;
    angleVar_ = 360;
    speed_ = 70;
    speedVar_ = 40;
    gravity_ = {0, 0};
    life_ = 5;
    lifeVar_ = 2;
    // 1500 particles give 300 a second, about 30 in the burst.
    emissionRate_ = float(totalParticles) / life_;
    startSize_ = 15;
    startSizeVar_ = 0;
    endSize_ = kStartSizeEqualToEndSize;
    startColor_ = {0.7f, 0.1f, 0.2f, 1};
    startColorVar_ = {0.5f, 0.5f, 0.5f, 0};
    // Zero alpha, without variance, fades each particle out by its death.
    endColor_ = {0.5f, 0.5f, 0.5f, 0};
    endColorVar_ = {0.5f, 0.5f, 0.5f, 0};
    return true;
}

}  // namespace engine

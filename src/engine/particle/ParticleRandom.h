// Particle (internal): the engine's own random numbers for visual effects. The game draws its
// numbers from lrand48; bursts and snow must not take any from that sequence, or the same seed
// would not replay the same game. Fixed seed, so runs stay reproducible.
#pragma once

#include <cstdint>

#include "engine/app/Runtime.h"
namespace engine {

class ParticleRandom {
public:
    static ParticleRandom& instance() {
        static ParticleRandom* const r =
            Runtime::get().keep(new ParticleRandom(), [](ParticleRandom& p) { p.seed(kSeed); });
        return *r;
    }
    void seed(uint64_t s) { state_ = s ? s : kSeed; }
    // Uniform in [-1, 1].
    float minus1To1() { return float(next() >> 40) * (2.0f / 16777216.0f) - 1.0f; }

private:
    static constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ull;
    // xorshift64*: tiny, fast, and plenty for where a particle goes.
    uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    uint64_t state_ = kSeed;
};

}  // namespace engine

// Particle: emitters drawn as one textured quad per particle. A ParticleSystem is a node that
// emits particles in gravity mode (angle, speed, gravity, life, size, spin and colour, each with
// a variance); ParticleExplosion is the short all-round burst; ParticleBatchNode draws the
// systems under it that share one texture in one go. Systems can be read from particle plists.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleRandom;
struct PlistValue;

class ParticleSystem : public Node {
public:
    // An end size of this value means "the start size": the particle keeps its size.
    static constexpr float kStartSizeEqualToEndSize = -1;
    static constexpr float kDurationInfinity = -1;

    // A system that holds up to `totalParticles` at a time, emitting nothing until configured.
    static ParticleSystem* createWithTotalParticles(int totalParticles);
    // Read from a particle plist (found through FileUtils); its texture is named relative to the
    // plist's folder. Null, with a log line, when the file cannot be read.
    static ParticleSystem* create(const std::string& plistFile);

    bool initWithTotalParticles(int totalParticles);
    bool initWithPlist(const std::string& plistFile);

    // --- emission -------------------------------------------------------------------------
    void setTotalParticles(int n);
    int getTotalParticles() const { return totalParticles_; }
    // Seconds of emission; kDurationInfinity (-1) emits for ever.
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    // Particles per second.
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }
    // Emission over: no new particles; those alive play out.
    void stopSystem();
    // Starts emitting again from the beginning, dropping the particles alive.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return int(particles_.size()); }
    // Once emission has ended and the last particle has died, the system leaves its parent.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // --- each particle (value ± variance, the variance drawn uniformly in [-var, var]) --------
    void setLife(float s) { life_ = s; }
    float getLife() const { return life_; }
    void setLifeVar(float s) { lifeVar_ = s; }
    float getLifeVar() const { return lifeVar_; }
    // Degrees, counter-clockwise from +x.
    void setAngle(float deg) { angle_ = deg; }
    float getAngle() const { return angle_; }
    void setAngleVar(float deg) { angleVar_ = deg; }
    float getAngleVar() const { return angleVar_; }
    // Design units per second.
    void setSpeed(float v) { speed_ = v; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float v) { speedVar_ = v; }
    float getSpeedVar() const { return speedVar_; }
    // Design units per second squared.
    void setGravity(Vec2 g) { gravity_ = g; }
    Vec2 getGravity() const { return gravity_; }
    // Where particles are born, around the system's origin.
    void setPosVar(Vec2 v) { posVar_ = v; }
    Vec2 getPosVar() const { return posVar_; }
    // Side of the particle's square, in design units.
    void setStartSize(float s) { startSize_ = s; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float s) { startSizeVar_ = s; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setEndSize(float s) { endSize_ = s; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float s) { endSizeVar_ = s; }
    float getEndSizeVar() const { return endSizeVar_; }
    // Degrees, clockwise.
    void setStartSpin(float deg) { startSpin_ = deg; }
    void setStartSpinVar(float deg) { startSpinVar_ = deg; }
    void setEndSpin(float deg) { endSpin_ = deg; }
    void setEndSpinVar(float deg) { endSpinVar_ = deg; }
    // Each channel is clamped to 0..1 after its variance is applied.
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }
    const Color4F& getEndColorVar() const { return endColorVar_; }

    // --- look -----------------------------------------------------------------------------
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    void setBlendAdditive(bool additive) { additive_ = additive; }
    bool isBlendAdditive() const { return additive_; }
    BlendMode getBlendMode() const { return additive_ ? BlendMode::Additive : BlendMode::Alpha; }

    // One particle as it stands, for tests and effects that read the cloud.
    struct Particle {
        Vec2 pos;  // system space
        Vec2 velocity;
        Color4F color;
        Color4F deltaColor;  // per second
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        float life = 0;  // what it was born with
    };
    const std::vector<Particle>& getParticles() const { return particles_; }

    // Advances emission and every particle by dt (the scheduler calls it once per tick while
    // the system runs).
    void update(float dt) override;
    void draw(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) override;

    // Appends the quads of at most `limit` particles to `out`; answers how many it wrote.
    std::size_t appendQuads(std::vector<Vertex>& out, const Affine& nodeToWorld,
                            uint8_t displayedOpacity, std::size_t limit) const;

    // Defined out of line, so that the factories' `new T()` sets each member once instead of
    // clearing the whole object first: every member has its own initialiser.
    ParticleSystem();

protected:
    ~ParticleSystem() override;

    void applyPlist(const PlistValue& dict, const std::string& folder);
    // Adds `count` new particles at the end of the store.
    void emitParticles(int count);
    void initParticle(Particle& p, ParticleRandom& rng) const;
    // The quads of the first n particles, four corners each, written from v on.
    void writeQuads(Vertex* v, const Affine& nodeToWorld, uint8_t displayedOpacity,
                    std::size_t n) const;

    std::vector<Particle> particles_;
    int totalParticles_ = 0;
    float duration_ = kDurationInfinity;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;

    float life_ = 1, lifeVar_ = 0;
    float angle_ = 90, angleVar_ = 0;
    float speed_ = 0, speedVar_ = 0;
    Vec2 gravity_;
    Vec2 posVar_;
    float startSize_ = 16, startSizeVar_ = 0;
    float endSize_ = kStartSizeEqualToEndSize, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Color4F startColor_{1, 1, 1, 1}, startColorVar_{0, 0, 0, 0};
    Color4F endColor_{1, 1, 1, 1}, endColorVar_{0, 0, 0, 0};

    RefPtr<Texture> texture_;
    bool additive_ = false;
};

}  // namespace engine

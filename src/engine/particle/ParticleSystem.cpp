#include "engine/particle/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/particle/ParticleRandom.h"
#include "engine/render/Texture.h"
#include "engine/resource/Plist.h"
#include "engine/resource/TextureCache.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// The most a particle plist may ask for; the game's own effects use a few hundred.
constexpr int kMaxPlistParticles = 100000;

// As min and max rather than std::clamp, which compiles to branches in the per-particle loops.
float clamp01(float v) {
    return std::min(std::max(v, 0.0f), 1.0f);
}

// value ± var, the variance drawn uniformly in [-var, var]. A setting without variance draws no
// number: the game's burst varies 5 of its 17 settings. Inline, as every birth runs them all.
inline float varied(ParticleRandom& rng, float value, float var) {
    return var != 0 ? value + var * rng.minus1To1() : value;
}

inline Color4F varied(ParticleRandom& rng, const Color4F& c, const Color4F& var) {
    return {clamp01(varied(rng, c.r, var.r)), clamp01(varied(rng, c.g, var.g)),
            clamp01(varied(rng, c.b, var.b)), clamp01(varied(rng, c.a, var.a))};
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::createWithTotalParticles(int totalParticles) {
    return createWith<ParticleSystem>(
        [&](ParticleSystem& p) { return p.initWithTotalParticles(totalParticles); });
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createWith<ParticleSystem>(
        [&](ParticleSystem& p) { return p.initWithPlist(plistFile); });
}

bool ParticleSystem::initWithTotalParticles(int totalParticles) {
    if (!Node::init()) return false;
    setTotalParticles(totalParticles);
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithPlist(const std::string& plistFile) {
    PlistValue root;
    if (!readPlist(plistFile, root)) return false;
    if (!root.isDict()) {
        log("ParticleSystem: %s is not a particle description", plistFile.c_str());
        return false;
    }
    // Checked as a double: a count beyond the int range cannot be converted, and one beyond any
    // screen's worth would only reserve memory the game then lacks.
    const double wanted = root.numberAt("maxParticles", 0);
    if (!(wanted >= 1 && wanted <= kMaxPlistParticles)) {
        log("ParticleSystem: %s has no usable maxParticles (1 to %d)", plistFile.c_str(),
            kMaxPlistParticles);
        return false;
    }
    const int total = int(wanted);
    if (!initWithTotalParticles(total)) return false;
    const std::size_t slash = plistFile.find_last_of('/');
    applyPlist(root, slash == std::string::npos ? "" : plistFile.substr(0, slash + 1));
    return true;
}

void ParticleSystem::applyPlist(const PlistValue& d, const std::string& folder) {
    // A value that is no finite number of sensible size ("nan", "inf", 1e300) counts as absent:
    // it would otherwise reach float-to-int conversions in the emitter.
    auto num = [&](const char* key, double fallback = 0) {
        const double v = d.numberAt(key, fallback);
        return float(std::isfinite(v) && std::fabs(v) <= 1e9 ? v : fallback);
    };
    auto color = [&](const char* prefix) {
        const std::string p = prefix;
        return Color4F{num((p + "Red").c_str()), num((p + "Green").c_str()),
                       num((p + "Blue").c_str()), num((p + "Alpha").c_str())};
    };
    duration_ = num("duration", kDurationInfinity);
    life_ = num("particleLifespan", 1);
    lifeVar_ = num("particleLifespanVariance");
    // Without a rate of its own, a system keeps itself about full: one life's worth per life.
    emissionRate_ = d.find("emissionRate") ? num("emissionRate")
                    : life_ > 0            ? float(totalParticles_) / life_
                                           : float(totalParticles_);
    angle_ = num("angle");
    angleVar_ = num("angleVariance");
    speed_ = num("speed");
    speedVar_ = num("speedVariance");
    gravity_ = {num("gravityx"), num("gravityy")};
    posVar_ = {num("sourcePositionVariancex"), num("sourcePositionVariancey")};
    startSize_ = num("startParticleSize");
    startSizeVar_ = num("startParticleSizeVariance");
    endSize_ = num("finishParticleSize", kStartSizeEqualToEndSize);
    endSizeVar_ = num("finishParticleSizeVariance");
    startSpin_ = num("rotationStart");
    startSpinVar_ = num("rotationStartVariance");
    endSpin_ = num("rotationEnd");
    endSpinVar_ = num("rotationEndVariance");
    startColor_ = color("startColor");
    startColorVar_ = color("startColorVariance");
    endColor_ = color("finishColor");
    endColorVar_ = color("finishColorVariance");
    additive_ = d.boolAt("blendAdditive", false);
    const std::string& textureName = d.stringAt("textureFileName");
    if (!textureName.empty()) {
        // Named beside the plist; a missing picture leaves plain coloured squares (logged by the
        // texture cache).
        setTexture(TextureCache::getInstance().addImage(folder + textureName));
    }
}

void ParticleSystem::setTotalParticles(int n) {
    totalParticles_ = std::max(0, n);
    if (particles_.size() > std::size_t(totalParticles_)) particles_.resize(totalParticles_);
    // The cap is a ceiling, not a size: a burst of 1500 shows a few dozen, so the store grows
    // with what is really emitted.
}

void ParticleSystem::setTexture(Texture* texture) {
    texture_ = texture;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::emitParticles(int count) {
    if (count <= 0) return;
    ParticleRandom& rng = ParticleRandom::instance();
    const std::size_t first = particles_.size();
    particles_.resize(first + std::size_t(count));
    for (std::size_t i = first; i < particles_.size(); ++i) initParticle(particles_[i], rng);
}

// The numbers are drawn in a fixed order (life, place, colours, sizes, spin, direction, speed):
// the same seed gives the same cloud.
void ParticleSystem::initParticle(Particle& p, ParticleRandom& rng) const {
    p.life = std::max(0.0f, varied(rng, life_, lifeVar_));
    p.timeToLive = p.life;
    p.pos = {varied(rng, 0, posVar_.x), varied(rng, 0, posVar_.y)};

    const Color4F start = varied(rng, startColor_, startColorVar_);
    const Color4F end = varied(rng, endColor_, endColorVar_);
    p.color = start;
    const float inv = p.life > 0 ? 1.0f / p.life : 0.0f;
    p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                    (end.a - start.a) * inv};

    p.size = std::max(0.0f, varied(rng, startSize_, startSizeVar_));
    if (endSize_ != kStartSizeEqualToEndSize) {
        const float endSize = std::max(0.0f, varied(rng, endSize_, endSizeVar_));
        p.deltaSize = (endSize - p.size) * inv;
    }

    p.rotation = varied(rng, startSpin_, startSpinVar_);
    p.deltaRotation = (varied(rng, endSpin_, endSpinVar_) - p.rotation) * inv;

    const float a = varied(rng, angle_, angleVar_) * kDegToRad;
    const float v = varied(rng, speed_, speedVar_);
    p.velocity = {std::cos(a) * v, std::sin(a) * v};
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        if (particles_.capacity() == 0) {
            // Room for as many as can be alive at once, found once settings are final.
            const float lifeMax = life_ + lifeVar_;
            const float span = duration_ < 0 ? lifeMax : std::min(duration_ + dt, lifeMax);
            particles_.reserve(std::size_t(
                std::clamp(emissionRate_ * span + 1, 1.0f, float(std::max(totalParticles_, 1)))));
        }
        // Counted in particles, not seconds, so 300 a second is exactly 5 a tick.
        emitCounter_ += emissionRate_ * dt;
        const int due = int(emitCounter_ + 1e-4f);
        emitCounter_ -= float(due);
        const int room = totalParticles_ - int(particles_.size());
        emitParticles(std::min(due, room));
    }
    if (active_) {
        elapsed_ += dt;
        if (duration_ != kDurationInfinity && elapsed_ >= duration_ - 1e-6f) stopSystem();
    }

    // One pass; a dead particle takes the place of the last one, and the store is cut once at
    // the end. The pull of one tick is taken once: read through `this` inside the loop, it would
    // be loaded again after every particle's float stores.
    const Vec2 pull = gravity_ * dt;
    Particle* p = particles_.data();
    Particle* end = p + particles_.size();
    while (p != end) {
        p->timeToLive -= dt;
        if (p->timeToLive <= 0) {
            *p = *--end;
            continue;
        }
        p->velocity += pull;
        p->pos += p->velocity * dt;
        p->color.r += p->deltaColor.r * dt;
        p->color.g += p->deltaColor.g * dt;
        p->color.b += p->deltaColor.b * dt;
        p->color.a += p->deltaColor.a * dt;
        p->size = std::max(0.0f, p->size + p->deltaSize * dt);
        p->rotation += p->deltaRotation * dt;
        ++p;
    }
    particles_.resize(std::size_t(end - particles_.data()));

    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
        // The scheduler holds this node for the length of the call.
        removeFromParent();
    }
}

std::size_t ParticleSystem::appendQuads(std::vector<Vertex>& out, const Affine& m,
                                        uint8_t displayedOpacity, std::size_t limit) const {
    const std::size_t n = std::min(limit, particles_.size());
    const std::size_t first = out.size();
    out.resize(first + n * 4);
    writeQuads(out.data() + first, m, displayedOpacity, n);
    return n;
}

void ParticleSystem::writeQuads(Vertex* v, const Affine& m, uint8_t displayedOpacity,
                                std::size_t n) const {
    const float opacity = displayedOpacity / 255.0f;
    for (std::size_t i = 0; i < n; ++i, v += 4) {
        const Particle& p = particles_[i];
        const float h = p.size / 2;
        // The rotated half-axes (a clockwise turn in a y-up frame), taken to the world once; the
        // corners are the centre plus or minus each. Most bursts do not spin: no trigonometry.
        float c = h, s = 0;
        if (p.rotation != 0) {
            const float r = p.rotation * kDegToRad;
            c = std::cos(r) * h;
            s = std::sin(r) * h;
        }
        // ax = (c, -s) and ay = (s, c) through the linear part of m.
        const Vec2 wx{m.a * c - m.c * s, m.b * c - m.d * s};
        const Vec2 wy{m.a * s + m.c * c, m.b * s + m.d * c};
        const Vec2 centre = m.apply(p.pos), across = wx + wy, along = wx - wy;
        const Color4B col{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b),
                          toByte(p.color.a * opacity)};
        v[0] = {centre - across, {0, 1}, col};
        v[1] = {centre + along, {1, 1}, col};
        v[2] = {centre - along, {0, 0}, col};
        v[3] = {centre + across, {1, 0}, col};
    }
}

void ParticleSystem::draw(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) {
    if (particles_.empty()) return;
    // One buffer for every system (drawing runs on the main thread only), so a new burst does
    // not grow a buffer of its own.
    // Sized, not cleared, from one system to the next: only room it never had is initialised.
    static std::vector<Vertex>* const scratch = Runtime::get().keep(new std::vector<Vertex>());
    scratch->resize(particles_.size() * 4);
    writeQuads(scratch->data(), nodeToWorld, displayedOpacity, particles_.size());
    list.addQuads(texture_.get(), getBlendMode(), scratch->data(), uint32_t(particles_.size()));
}

}  // namespace engine

#include "engine/particle/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/particle/ParticleRandom.h"
#include "engine/render/Texture.h"
#include "engine/resource/Plist.h"
#include "engine/resource/TextureCache.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Quads per DrawList call: the list takes 16-bit local indices.
constexpr std::size_t kQuadsPerSubmit = 65536 / 4;

float random11() {
    return ParticleRandom::instance().minus1To1();
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Color4F varied(const Color4F& c, const Color4F& var) {
    return {clamp01(c.r + var.r * random11()), clamp01(c.g + var.g * random11()),
            clamp01(c.b + var.b * random11()), clamp01(c.a + var.a * random11())};
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

}  // namespace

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
    const int total = int(root.numberAt("maxParticles", 0));
    if (total <= 0) {
        log("ParticleSystem: %s has no maxParticles", plistFile.c_str());
        return false;
    }
    if (!initWithTotalParticles(total)) return false;
    const std::size_t slash = plistFile.find_last_of('/');
    applyPlist(root, slash == std::string::npos ? "" : plistFile.substr(0, slash + 1));
    return true;
}

void ParticleSystem::applyPlist(const PlistValue& d, const std::string& folder) {
    auto num = [&](const char* key, double fallback = 0) {
        return float(d.numberAt(key, fallback));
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
    particles_.reserve(totalParticles_);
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

void ParticleSystem::emitParticle() {
    Particle p;
    p.life = std::max(0.0f, life_ + lifeVar_ * random11());
    p.timeToLive = p.life;
    p.pos = {posVar_.x * random11(), posVar_.y * random11()};

    const Color4F start = varied(startColor_, startColorVar_);
    const Color4F end = varied(endColor_, endColorVar_);
    p.color = start;
    const float inv = p.life > 0 ? 1.0f / p.life : 0.0f;
    p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                    (end.a - start.a) * inv};

    const float startSize = std::max(0.0f, startSize_ + startSizeVar_ * random11());
    p.size = startSize;
    if (endSize_ != kStartSizeEqualToEndSize) {
        const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * random11());
        p.deltaSize = (endSize - startSize) * inv;
    }

    const float startSpin = startSpin_ + startSpinVar_ * random11();
    const float endSpin = endSpin_ + endSpinVar_ * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inv;

    const float a = (angle_ + angleVar_ * random11()) * kDegToRad;
    const float v = speed_ + speedVar_ * random11();
    p.velocity = {std::cos(a) * v, std::sin(a) * v};
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        // Counted in particles, not seconds, so 300 a second is exactly 5 a tick.
        emitCounter_ += emissionRate_ * dt;
        const int due = int(emitCounter_ + 1e-4f);
        emitCounter_ -= float(due);
        const int room = totalParticles_ - int(particles_.size());
        for (int k = 0; k < std::min(due, room); ++k) emitParticle();
    }
    if (active_) {
        elapsed_ += dt;
        if (duration_ != kDurationInfinity && elapsed_ >= duration_ - 1e-6f) stopSystem();
    }

    // One pass; a dead particle takes the place of the last one.
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity_ * dt;
        p.pos += p.velocity * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
        // The scheduler holds this node for the length of the call.
        removeFromParent();
    }
}

std::size_t ParticleSystem::appendQuads(std::vector<Vertex>& out, const Affine& m,
                                        uint8_t displayedOpacity, std::size_t limit) const {
    const std::size_t n = std::min(limit, particles_.size());
    const float opacity = displayedOpacity / 255.0f;
    out.reserve(out.size() + n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        const Particle& p = particles_[i];
        const float h = p.size / 2;
        // Clockwise turn in a y-up frame.
        const float r = p.rotation * kDegToRad;
        const float c = std::cos(r) * h, s = std::sin(r) * h;
        const Vec2 ax{c, -s}, ay{s, c};  // the rotated half-axes
        const Color4B col{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b),
                          toByte(p.color.a * opacity)};
        const Vec2 corners[4] = {p.pos - ax - ay, p.pos + ax - ay, p.pos - ax + ay,
                                 p.pos + ax + ay};
        static const Vec2 kUv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (int k = 0; k < 4; ++k) out.push_back(Vertex{m.apply(corners[k]), kUv[k], col});
    }
    return n;
}

void ParticleSystem::submitQuads(DrawList& list, Texture* texture, BlendMode blend,
                                 const std::vector<Vertex>& quads) {
    static const std::vector<uint16_t> kIndices = [] {
        std::vector<uint16_t> idx;
        idx.reserve(kQuadsPerSubmit * 6);
        for (std::size_t q = 0; q < kQuadsPerSubmit; ++q) {
            const auto b = static_cast<uint16_t>(q * 4);
            for (uint16_t k : {0, 1, 2, 2, 1, 3}) idx.push_back(static_cast<uint16_t>(b + k));
        }
        return idx;
    }();
    const std::size_t total = quads.size() / 4;
    for (std::size_t first = 0; first < total; first += kQuadsPerSubmit) {
        const std::size_t n = std::min(kQuadsPerSubmit, total - first);
        list.addTriangles(texture, blend, quads.data() + first * 4, uint32_t(n * 4),
                          kIndices.data(), uint32_t(n * 6));
    }
}

void ParticleSystem::draw(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) {
    if (particles_.empty()) return;
    scratch_.clear();
    appendQuads(scratch_, nodeToWorld, displayedOpacity, particles_.size());
    submitQuads(list, texture_.get(), getBlendMode(), scratch_);
}

}  // namespace engine

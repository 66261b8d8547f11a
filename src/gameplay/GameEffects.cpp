/*
 * Builds the short-lived visuals of play: a particle burst, and a picture or text that rises and
 * fades. The two show functions for notices differ only in the node they create; both hand it to
 * floatUp, which places it, adds it to the parent and starts its actions. Bursts are configured in
 * one function and attached in another, so a caller can place one itself. Nothing is kept here:
 * once added, each effect removes itself when it ends.
 */
#include "gameplay/GameEffects.h"

#include "engine/action/CallFunc.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "engine/particle/ParticleExplosion.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "gameplay/GameRules.h"

namespace {

struct BurstRecipe {
    int totalParticles = 1500;
    float startSize = 15, endSize = 45;
    engine::Vec2 gravity{0, -400};
    float life = 0.6f, lifeVar = 0.1f;
    float speed = 100, speedVar = 10;
    engine::Color4F colorVar{0, 0, 0, 1};
};

constexpr BurstRecipe kBurst;

constexpr float kNoticeRiseSeconds = 0.2f;
constexpr float kNoticeFadeSeconds = 0.2f;
constexpr float kTextSize = 40;

// Expects a non-null parent, which both callers check before they create the notice.
void floatUp(engine::Node* notice, engine::Vec2 position, engine::Node* parent) {
    const engine::Size size = notice->getContentSize();
    // The whole path is fitted before the rise starts. A notice 100 units high wanted at y 1270
    // starts at 1180 (1280 - 50 - 50), so after rising 50 its top edge just meets 1280.
    notice->setPosition(gamerules::noticePosition(position, size.width, size.height));
    parent->addChild(notice, 0);
    // The steps run one after another, so the removal must stay last: placed earlier, it would
    // take the notice away before it had faded.
    notice->runAction(engine::Sequence::create(
        {engine::MoveBy::create(kNoticeRiseSeconds, {0, gamerules::kNoticeRise}),
         engine::FadeOut::create(kNoticeFadeSeconds), engine::RemoveSelf::create()}));
}

}  // namespace

engine::Color4F getColor4F(int color) {
    switch (color) {
        case 0:
        default:
            return {1, 1, 1, 0};
    }
}

engine::ParticleExplosion* createStarParticleEffect(int color, const std::string& image) {
    auto* burst = engine::ParticleExplosion::createWithTotalParticles(kBurst.totalParticles);
    if (!burst) return nullptr;
    // An empty path skips the texture cache, leaving the burst with whatever texture it was
    // created with.
    if (!image.empty()) burst->setTexture(engine::TextureCache::getInstance().addImage(image));
    burst->setAutoRemoveOnFinish(true);
    engine::Color4F c = getColor4F(color);
    burst->setStartColor(c);
    burst->setEndColor(c);
    burst->setStartColorVar(kBurst.colorVar);
    burst->setEndColorVar(kBurst.colorVar);
    burst->setStartSize(kBurst.startSize);
    burst->setEndSize(kBurst.endSize);
    burst->setGravity(kBurst.gravity);
    burst->setLife(kBurst.life);
    burst->setLifeVar(kBurst.lifeVar);
    burst->setSpeed(kBurst.speed);
    burst->setSpeedVar(kBurst.speedVar);
    return burst;
}

void showStarParticleEffect(int color, engine::Vec2 position, const std::string& image,
                            engine::Node* parent) {
    // Checked before the burst is built, so no particle system is set up without a node to hold
    // it.
    if (!parent) return;
    engine::ParticleExplosion* burst = createStarParticleEffect(color, image);
    if (!burst) return;
    burst->setPosition(position);
    parent->addChild(burst);
}

void showFloatingNotice(const std::string& image, engine::Vec2 position, engine::Node* parent) {
    if (!parent) return;
    if (engine::Sprite* notice = engine::Sprite::create(image)) floatUp(notice, position, parent);
}

void showFloatingText(const std::string& text, engine::Vec2 position, engine::Node* parent) {
    if (!parent) return;
    if (engine::Label* notice = engine::Label::createWithSystemFont(text, "Arial", kTextSize))
        floatUp(notice, position, parent);
}

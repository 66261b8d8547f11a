/*
 * Builds a piece from a picture, a type and a round body, and changes it during play. changeType
 * and recolour set type and picture together, since the manager goes by the type while the player
 * sees the picture. bomb takes the piece off the scene, and trackTop keeps the count that the
 * manager's full-box check reads.
 */
#include "gameplay/Candy.h"

#include <cstdio>

#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/physics/PhysicsBody.h"
#include "frame/FrameAnim.h"
#include "gameplay/GameRules.h"

namespace {

constexpr float kFriction = 0.1f;
constexpr float kDensity = 1.0f;
// Heavy and damped, so a heap settles quickly and a new piece does not knock it about.
constexpr float kMass = 5000.0f;
constexpr float kRestitution = 0.0f;
constexpr float kLinearDamping = 0.9f;

}  // namespace

Candy* Candy::createWithName(const std::string& image, engine::Vec2 position, int type) {
    return engine::createWith<Candy>(
        [&](Candy& c) { return c.initWithName(image, position, type); });
}

const std::string& Candy::imageForType(unsigned type) {
    // Named once: a pop of thirty asks for fifty names in one tick.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (unsigned t = 0; t <= gamerules::kTypeUnset; ++t)
            out.push_back("images/items/item" + std::to_string(t) + ".png");
        return out;
    }();
    // Static because a reference is returned: a type past kTypeUnset gets this empty name, and a
    // local string would be gone by then.
    static const std::string none;
    return type < names.size() ? names[type] : none;
}

engine::PhysicsBody* Candy::createBody() {
    auto* body = engine::PhysicsBody::createCircle(gamerules::kPieceRadius);
    body->setFriction(kFriction);
    body->setDensity(kDensity);
    body->setMass(kMass);
    body->setRestitution(kRestitution);
    body->setLinearDamping(kLinearDamping);
    body->setContactTestBitmask(0xFFFFFFFFu);
    body->setDynamic(true);
    return body;
}

bool Candy::initWithName(const std::string& image, engine::Vec2 position, int type) {
    if (!ActionSprite::init()) return false;
    // The tag keeps the type the piece was made with; later changes go through setiType alone, so
    // read getiType for the current one.
    setTag(type);
    setiType(unsigned(type));
    setTexture(image);  // a missing picture leaves the piece invisible but playable

    setPhysicsBody(createBody());

    setPosition(position);
    initVariable();
    if (gamerules::isItemType(unsigned(type))) addLight();
    return true;
}

void Candy::initVariable() {
    bIsBomb = false;
    iScore = gamerules::kPointsPerPiece;
}

void Candy::addLight() {
    engine::Sprite* light =
        createFrameAnimForever("effects/light2.plist", "effects/light2.png", "light2", 0, 10, 0.2f);
    // Without its sheet the piece simply has no light, and lights_ does not count one.
    if (!light) return;
    light->setPosition({44, 44});
    light->setScale(0.85f);
    addChild(light, 1);
    ++lights_;
}

void Candy::changeType(int) {
    // Several flying hammers may pick the same piece; the second to land must not add another
    // light.
    if (getiType() == gamerules::kTypeHammer) return;
    setiType(gamerules::kTypeHammer);
    setTexture(imageForType(gamerules::kTypeHammer));
    addLight();
}

void Candy::recolour(unsigned type) {
    if (!gamerules::isCandyType(getiType()) || !gamerules::isCandyType(type)) return;
    setiType(type);
    setTexture(imageForType(type));
    // Both scales are absolute, so the piece swells to 1.25 and ends at 1.0 after 0.2 seconds.
    runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1.25f), engine::ScaleTo::create(0.1f, 1.0f)}));
}

void Candy::bomb() {
    // Marked before removal, so a later touch in the same tick finds the mark and is ignored by
    // onPressCandy. Removal may drop the last reference: a caller that needs the piece afterwards
    // must hold it, as endItem does.
    setbIsBomb(true);
    removeFromParent();
}

void Candy::trackTop(float dropLineY) {
    // The line itself counts, and new pieces drop in exactly there, so only an unbroken run means
    // a full box: after 40 ticks at the top, one tick below starts again from 0.
    if (getPosition().y >= dropLineY)
        ++ticksAtTop_;
    else
        ticksAtTop_ = 0;
}

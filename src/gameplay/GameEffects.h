// Gameplay: the effects several parts of play share — the burst of a popped piece and the notice
// that floats up from a piece and fades.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Node;
class ParticleExplosion;
}  // namespace engine

// The particle colour for a colour code; 0 (the only one play uses) is white and fully transparent,
// the alpha variance then gives each particle its own transparency.
engine::Color4F getColor4F(int color);

// The burst of a popped piece, not yet placed: small copies of the picture at `image` (none when
// it is empty), thrown out in all directions; it removes itself when its last particle has died.
engine::ParticleExplosion* createStarParticleEffect(int color, const std::string& image);

// That burst at `position` on `parent`.
void showStarParticleEffect(int color, engine::Vec2 position, const std::string& image,
                            engine::Node* parent);

// The picture at `image` rises 50 units in 0.2 s, fades out in 0.2 s, and is gone. The notice is
// moved in as far as it takes to stay whole inside the design space.
void showFloatingNotice(const std::string& image, engine::Vec2 position, engine::Node* parent);
// The same with a line of text.
void showFloatingText(const std::string& text, engine::Vec2 position, engine::Node* parent);

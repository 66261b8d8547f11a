// Gameplay: what the game layer's own files share to build its pictures and counters. Only the
// game layer's files include this.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "frame/GlobalFunc.h"

namespace layergame {

inline constexpr float W = engine::kDesignWidth;
inline constexpr float H = engine::kDesignHeight;

inline engine::LabelAtlas* digits(const std::string& text, const char* strip, int w, int h) {
    return engine::LabelAtlas::create(text, strip, w, h, '0');
}

inline std::string num(uint32_t n) {
    return GlobalFunc::int2string(int(n));
}

// Null when the picture is missing; the game goes on without it.
inline engine::Sprite* addSprite(engine::Node* parent, const char* file, engine::Vec2 at, int z,
                                 engine::Vec2 anchor = {0.5f, 0.5f}) {
    engine::Sprite* s = engine::Sprite::create(file);
    if (!s) return nullptr;
    s->setAnchorPoint(anchor);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

}  // namespace layergame

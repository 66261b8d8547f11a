// Gameplay: the preview of a pop. Where the player points without tapping yet (the mouse resting
// with no button held, a finger held down), the group a tap would pop glows, a soft pulsing light
// over each piece, and the points it would give show beside the pointer on a small tag in the
// scoreboard's style. A group too small to pop shows nothing. The preview only draws, on nodes of
// its own: the pieces, their hit areas and the play stay as they would be without it.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class LabelAtlas;
class Node;
class Sprite;
}  // namespace engine

class Candy;

// Where the player points, in world space: a finger held down wins over the resting mouse.
class PointerRest {
public:
    void hover(engine::Vec2 at) { hover_ = at; }
    void hoverLeft() { hover_.reset(); }
    void touchDown(int id, engine::Vec2 at) { held_ = {id, at}; }
    void touchMoved(int id, engine::Vec2 at);
    void touchUp(int id);
    std::optional<engine::Vec2> at() const;

private:
    std::optional<engine::Vec2> hover_;
    std::optional<std::pair<int, engine::Vec2>> held_;
};

class GroupPreview {
public:
    static constexpr int kGlowZ = 1;  // over the pieces, under the flying labels and the HUD
    static constexpr int kTagZ = 1003;
    // How far above the pointer the points sit, clear of a finger.
    static constexpr float kLabelAbove = 80;

    // Shows `group` on `layer` (pieces in the layer's space) with its points near `near`, in the
    // layer's space; an empty group shows nothing. Called again, it follows the pieces.
    void show(engine::Node* layer, const std::vector<Candy*>& group, engine::Vec2 near);
    void clear() { show(nullptr, {}, {}); }

    int count() const { return count_; }
    uint32_t points() const { return points_; }
    // What is drawn, for a look from outside: the lights shown, and the tag with the points
    // (null before the first preview).
    int glowsShown() const;
    const engine::Sprite* tag() const { return tag_.get(); }
    const engine::LabelAtlas* label() const { return label_; }

private:
    engine::Sprite* glow(engine::Node* layer, std::size_t i);
    bool makeTag(engine::Node* layer);

    int count_ = 0;
    uint32_t points_ = 0;
    std::vector<engine::RefPtr<engine::Sprite>> glows_;
    engine::RefPtr<engine::Sprite> tag_;
    engine::LabelAtlas* label_ = nullptr;  // the tag's child
};

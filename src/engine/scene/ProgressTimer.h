// Scene: a bar that shows part of a sprite, from 0 to 100 percent (the level's time bar).
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    // Bar is the one kind the game draws.
    enum class Type { Bar };

    // The timer draws the sprite's picture itself; the sprite is not a child. Null for no sprite.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // The fixed point of the bar, in fractions of the picture: (0, 0) keeps the left (and
    // bottom) end, (1, 1) the right (and top), 0.5 the middle.
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    // How much each axis follows the percentage: (1, 0) a horizontal bar, (0, 1) a vertical one.
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return rate_; }
    // Clamped to 0..100; not a number counts as 0.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }

    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);

    // The part of the content rectangle shown at the current percentage.
    Rect visibleRect() const;

    void draw(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) override;

protected:
    ~ProgressTimer() override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Bar;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
};

}  // namespace engine

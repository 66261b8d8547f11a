// Gameplay: a piece in the box — a candy of one of five colours or an item — with its round body.
#pragma once

#include <string>

#include "gameplay/ActionSprite.h"

namespace engine {
class PhysicsBody;
}

class Candy : public ActionSprite {
public:
    // Null when the sprite cannot be set up; a picture that cannot be loaded leaves the piece
    // without one but otherwise whole.
    static Candy* createWithName(const std::string& image, engine::Vec2 position, int type);
    bool initWithName(const std::string& image, engine::Vec2 position, int type);
    // The round body every piece carries, not yet attached.
    static engine::PhysicsBody* createBody();
    void initVariable();

    // The picture of a piece of this type.
    static const std::string& imageForType(unsigned type);

    void addLight();
    // Turns the piece into a hammer item; the argument is not looked at.
    void changeType(int type);
    // A candy takes another candy colour, with a short pulse so the eye catches it; items and
    // other types are left as they are.
    void recolour(unsigned type);
    // Pops the piece: marks it and takes it off the scene (and its body out of the world).
    void bomb();

    unsigned getiType() const override { return iType_; }
    void setiType(unsigned type) override { iType_ = type; }
    virtual unsigned getiScore() const { return iScore; }
    virtual void setiScore(unsigned score) { iScore = score; }
    virtual bool getbIsBomb() const { return bIsBomb; }
    virtual void setbIsBomb(bool popped) { bIsBomb = popped; }

    // Ticks in a row the piece has sat at or above the drop line (the full-box rule).
    int getTicksAtTop() const { return ticksAtTop_; }
    void trackTop(float dropLineY);

    // Light loops attached so far (a former item turned hammer carries two).
    int lightCount() const { return lights_; }

private:
    unsigned iType_ = 10;
    unsigned iScore = 0;
    bool bIsBomb = false;
    int ticksAtTop_ = 0;
    int lights_ = 0;
};

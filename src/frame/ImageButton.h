// Frame: the two-image button of every screen. The normal look when idle, the pressed look from
// a claimed touch to its end, an optional third look while touches are disabled. Its images sit
// at its origin with their centres there, so its position is the middle of its pictures.
#pragma once

#include "frame/GameTouchNode.h"

namespace engine {
class Sprite;
}

class ImageButton : public GameTouchNode {
public:
    // Null when the normal or pressed name is missing or either image cannot be loaded; a missing
    // or unloadable third image is no failure.
    static ImageButton* create(const char* normal, const char* pressed,
                               const char* third = nullptr);
    bool initWithFile(const char* normal, const char* pressed, const char* third);

    bool onTouchBegin(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void setToucheEnable(bool enable);

    engine::Sprite* getSpriteNormal() const { return spriteNormal; }
    engine::Sprite* getSpriteSelected() const { return spriteSelected; }
    engine::Sprite* getSpriteDisabled() const { return spriteDisabled; }

protected:
    // Children of the button; the scene graph owns them.
    engine::Sprite* spriteNormal = nullptr;
    engine::Sprite* spriteSelected = nullptr;
    engine::Sprite* spriteDisabled = nullptr;
};

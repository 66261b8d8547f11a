// Frame: the base of the game's full-screen layers. An overlay closes itself together with the
// dimming layer the scene manager put under it.
#pragma once

#include "engine/scene/Layer.h"

// The tag of the dimming layer under an overlay, among the overlay's siblings.
inline constexpr int kDimmingLayerTag = 66666;

class BasicLayer : public engine::Layer {
public:
    bool init() override;
    // Removes the parent's dimming layer (the first child tagged kDimmingLayerTag) and then this
    // layer, both cleaned up. Without a parent it does nothing.
    void removeSelf();
};

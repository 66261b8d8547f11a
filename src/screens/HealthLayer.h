// Screens: the health-advice splash, the first scene. One picture for five seconds, then the
// start screen; it takes no input.
#pragma once

#include "frame/BasicLayer.h"

namespace engine {
class Scene;
}

class HealthLayer : public BasicLayer {
public:
    static constexpr float kShowSeconds = 5.0f;

    static engine::Scene* createScene();
    static HealthLayer* create() { return engine::create<HealthLayer>(); }
    bool init() override;
    void jumpNextScene(float dt);
};

// Screens: the health-advice splash, the first scene. One picture for five seconds, then the
// start screen; after its first second a tap or a key goes on at once. While the assets past it
// have not all arrived it stays up, and goes on once they have.
#pragma once

#include "frame/BasicLayer.h"

namespace engine {
class Scene;
}

class HealthLayer : public BasicLayer {
public:
    static constexpr float kShowSeconds = 5.0f;
    // Before this the splash ignores taps and keys, so a touch left over from the launch does
    // not pass it unread.
    static constexpr float kSkipAfterSeconds = 1.0f;
    // How often a splash held for the assets looks whether they are in.
    static constexpr float kArrivalCheckSeconds = 0.1f;

    static engine::Scene* createScene();
    static HealthLayer* create() { return engine::create<HealthLayer>(); }
    bool init() override;
    void jumpNextScene(float dt);

    virtual bool getbCanSkip() const { return bCanSkip; }
    virtual void setbCanSkip(bool canSkip) { bCanSkip = canSkip; }

private:
    void initInput();
    void skip();

    bool bCanSkip = false;
    bool bIsLeaving = false;
};

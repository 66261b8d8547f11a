// TransitionFade: a scene change through a colour (black by default). The old picture fades to
// the colour over the first half, then the new scene fades in from it over the second.
//
// The director runs it like a scene: when it starts, the old scene hears
// onExitTransitionDidStart and the new one onEnter; when it ends, the old scene hears onExit
// (and is cleaned up and let go), then the new one onEnterTransitionDidFinish. With no old scene
// (the first scene of the app) the first half is plain colour.
#pragma once

#include "engine/scene/Scene.h"

namespace engine {

class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = {0, 0, 0});
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    int getDurationTicks() const { return ticks_; }
    int getElapsedTicks() const { return elapsed_; }
    bool isDone() const { return elapsed_ >= ticks_; }

    void onEnter() override;
    void visit(DrawList& list, const Affine& parentToWorld, uint8_t parentOpacity) override;

    // The director's side.
    void setOutScene(Scene* scene) { out_ = scene; }
    void advance() {
        if (elapsed_ < ticks_) ++elapsed_;
    }
    // The end: the old scene leaves and is let go; the caller then lets the new one finish.
    void finish();
    // A teardown in the middle (the app ends): both scenes leave.
    void abort();

protected:
    ~TransitionFade() override;

private:
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    int ticks_ = 0;
    int elapsed_ = 0;
    // The colour it fades through is the node's own (getColor/setColor).
};

}  // namespace engine

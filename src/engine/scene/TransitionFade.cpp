/*
 * Draws one of two scenes at a time under a solid cover whose opacity follows a tick counter. The
 * incoming scene is fixed at init; the outgoing one is optional and must be set before onEnter()
 * to hear that its exit begins. Then finish() or abort() takes it out of the transition.
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>

#include "engine/Scheduler.h"
#include "engine/render/DrawList.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createWith<TransitionFade>(
        [&](TransitionFade& t) { return t.initWithDuration(duration, scene, color); });
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!scene || !Scene::init()) return false;
    in_ = scene;
    // Even a zero duration gets one tick, so half is 0.5 and the divisions in visit() are sound.
    ticks_ = std::max(secondsToTicks(duration), 1);
    setColor(color);
    return true;
}

TransitionFade::~TransitionFade() = default;

void TransitionFade::onEnter() {
    Scene::onEnter();
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
}

void TransitionFade::finish() {
    // The local reference keeps the scene alive until cleanup() returns.
    if (RefPtr<Scene> old = std::move(out_)) {
        old->onExit();
        old->cleanup();
    }
}

void TransitionFade::abort() {
    if (RefPtr<Scene> old = std::move(out_)) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    if (in_->isRunning()) {
        // The outgoing scene already heard this call in onEnter(); the incoming one needs it
        // before its onExit().
        in_->onExitTransitionDidStart();
        in_->onExit();
    }
    in_->cleanup();
}

void TransitionFade::visit(DrawList& list, const Affine& parentToWorld, uint8_t parentOpacity) {
    // The cover is opaque in the middle: first half out-scene under a rising cover, second half
    // in-scene under a falling one.
    const float half = float(ticks_) / 2;
    const float e = float(elapsed_);
    float cover;
    // With 10 ticks, tick 5 is fully covered, tick 6 shows the new scene under 0.8 (alpha 204),
    // and tick 10 has no cover.
    if (e <= half) {
        if (out_) out_->visit(list, parentToWorld, parentOpacity);
        cover = half > 0 ? e / half : 1;
    } else {
        in_->visit(list, parentToWorld, parentOpacity);
        cover = 1 - (e - half) / half;
    }
    auto alpha = static_cast<uint8_t>(std::clamp(cover, 0.0f, 1.0f) * 255 + 0.5f);
    if (alpha == 0) return;
    const Color4B c{color_.r, color_.g, color_.b, alpha};
    const Vertex quad[4] = {
        {parentToWorld.apply(Vec2(0, 0)), Vec2(0, 1), c},
        {parentToWorld.apply(Vec2(kDesignWidth, 0)), Vec2(1, 1), c},
        {parentToWorld.apply(Vec2(0, kDesignHeight)), Vec2(0, 0), c},
        {parentToWorld.apply(Vec2(kDesignWidth, kDesignHeight)), Vec2(1, 0), c},
    };
    list.addQuad(nullptr, BlendMode::Alpha, quad);
}

}  // namespace engine

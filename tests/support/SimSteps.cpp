/*
 * Steps the headless runner and asks the running game which scene and overlays it shows.
 */
#include "support/SimSteps.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/scene/Scene.h"
#include "frame/SceneManager.h"

namespace simsteps {
namespace {

engine::Director& director() {
    return engine::Director::getInstance();
}

}  // namespace

bool runUntil(host::SimRunner& run, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Asked before each step, so a condition that already holds costs no frame; one that first
        // holds after the last allowed step is not seen. During a transition `done` is not called
        // at all.
        if (!director().isInTransition() && done()) return true;
        if (!run.step()) return false;
    }
    return false;
}

bool sceneIs(unsigned type) {
    return SceneManager::runningSceneType() == type;
}

bool overlayOpen(unsigned type) {
    auto open = SceneManager::overlayTypesIn(director().getRunningScene());
    return std::find(open.begin(), open.end(), type) != open.end();
}

void tap(host::SimRunner& run, engine::Vec2 at) {
    director().queueTouchBegan(0, at);
    // Gives the touch a frame of its own before it is lifted.
    run.step();
    director().queueTouchEnded(0, at);
    run.step();
}

}  // namespace simsteps

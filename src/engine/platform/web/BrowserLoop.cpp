#include "engine/platform/web/BrowserLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include "engine/Director.h"
#include "engine/app/ExitConfirmLayer.h"
#include "engine/core/Math.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

BrowserLoop::BrowserLoop() = default;

BrowserLoop::~BrowserLoop() {
    if (&Host::get() == this) Host::setCurrent(nullptr);
}

double BrowserLoop::nowSeconds() {
    return emscripten_get_now() / 1000.0;
}

bool BrowserLoop::start(const DesktopGame& game) {
    SdlWindow::Options wo;
    wo.title = game.title;
    wo.width = int(kDesignWidth);
    wo.height = int(kDesignHeight);
    if (!session_.open(wo)) return false;
    game_ = game;
    Host::setCurrent(this);
    app_ = game_.launch();
    // The first frame is a tick, shown at once.
    last_ = nowSeconds() - FramePacer::kTickSeconds;
    // 0 frames per second: the browser's own display rate (requestAnimationFrame). Not an
    // endless loop either: main returns, and the runtime stays for the callbacks.
    emscripten_set_main_loop_arg(&BrowserLoop::frame, this, 0, false);
    return true;
}

// The page has no system dialog worth the name: the question is the game's own.
void BrowserLoop::showDialogExit() {
    ExitConfirmLayer::show(game_.exitQuestion ? game_.exitQuestion() : ExitQuestion{}, game_.exit);
}

void BrowserLoop::frame(void* self) {
    static_cast<BrowserLoop*>(self)->runFrame();
}

void BrowserLoop::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (input_.handle(e, session_.window().inputFit(), session_.window().windowSize())) {
            case SdlInput::Action::Quit:
                game_.exit();
                break;
            case SdlInput::Action::EnterBackground:
                session_.enterBackground(app_);
                break;
            case SdlInput::Action::EnterForeground:
                session_.enterForeground(app_);
                break;
            case SdlInput::Action::ToggleFullscreen:  // the browser's own, on its keys
            case SdlInput::Action::None:
                break;
        }
    }
}

void BrowserLoop::runFrame() {
    pollEvents();
    Director& director = Director::getInstance();
    const double now = nowSeconds();
    int due = pacer_.advance(now - last_);
    last_ = now;
    // A hidden page gets few frames or none; the time it was away is not played. Its tick only
    // carries out an end that was asked for.
    if (session_.inBackground()) {
        pacer_.dropBacklog();
        director.tick();
        due = 0;
    }
    for (int i = 0; i < due && !director.isEnded(); ++i) {
        director.tick();
        ++ticks_;
    }
    if (director.isEnded()) {
        stop();
        return;
    }
    if (ticks_ == ticksShown_) return;
    director.drawScene(list_);
    session_.draw(list_);
    session_.show();
    ticksShown_ = ticks_;
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        // What waited for the first frame may start now (assets.js).
        EM_ASM({
            window.candyboxFirstFrame = true;
            if (Module.candyboxAfterFirstFrame) Module.candyboxAfterFirstFrame();
        });
    }
}

void BrowserLoop::stop() {
    emscripten_cancel_main_loop();
    // What the teardown asked to save is written before the page is handed back.
    KeyValueStore::getInstance().flushPending();
    Host::setCurrent(nullptr);
    session_.close();
    EM_ASM(if (window.candyboxEnded) window.candyboxEnded(););
}

}  // namespace engine

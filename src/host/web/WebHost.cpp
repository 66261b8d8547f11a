#include "host/web/WebHost.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "app/GameApp.h"
#include "engine/Director.h"
#include "engine/audio/SdlMixerAudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/core/Math.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/platform/web/BrowserLoop.h"
#include "engine/resource/FileUtils.h"
#include "engine/store/KeyValueStore.h"

namespace host {

WebHost::WebHost() = default;

WebHost::~WebHost() {
    if (&engine::Host::get() == this) engine::Host::setCurrent(nullptr);
}

bool WebHost::start(const std::string& assetRoot) {
    // One finger is one touch: no touches made up from the mouse (the reverse is filtered).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "candybox: cannot start SDL: %s\n", SDL_GetError());
        return false;
    }
    // The canvas has the design size; the page scales it to fit, whole.
    engine::SdlWindow::Options wo;
    wo.title = GameApp::kViewName;
    wo.width = int(engine::kDesignWidth);
    wo.height = int(engine::kDesignHeight);
    std::string error;
    window_ = engine::SdlWindow::create(wo, &error);
    if (!window_) {
        std::fprintf(stderr, "candybox: %s\n", error.c_str());
        return false;
    }
    device_ = std::make_unique<engine::SdlRenderDevice>(window_->renderer());

    engine::FileUtils::getInstance().setAssetRoot(assetRoot);
    if (auto mixer = engine::SdlMixerAudioEngine::create()) {
        engine::AudioEngine::setInstance(std::move(mixer));
    } else {
        engine::AudioEngine::setInstance(std::make_unique<engine::SilentAudioEngine>());
    }
    srand48(long(engine::web::nowSeconds() * 1e6));
    engine::Host::setCurrent(this);
    GameApp::initHook()->applicationDidFinishLaunching();

    last_ = engine::web::nowSeconds();
    engine::web::runFrames(&WebHost::frame, this);
    return true;
}

void WebHost::frame(void* self) {
    static_cast<WebHost*>(self)->runFrame();
}

void WebHost::runFrame() {
    engine::Director& director = engine::Director::getInstance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (input_.handle(e, window_->inputFit(), window_->windowSize())) {
            case engine::SdlInput::Action::Quit:
                GameApp::exitApp();
                break;
            case engine::SdlInput::Action::EnterBackground:
                setBackground(true);
                break;
            case engine::SdlInput::Action::EnterForeground:
                setBackground(false);
                break;
            case engine::SdlInput::Action::ToggleFullscreen:  // the browser's own, on its keys
            case engine::SdlInput::Action::None:
                break;
        }
    }
    double now = engine::web::nowSeconds();
    int due = pacer_.advance(now - last_);
    last_ = now;
    // A hidden page gets few frames or none; the time it was away is not played.
    if (inBackground_) {
        pacer_.dropBacklog();
        due = 0;
    }
    for (int i = 0; i < due && !director.isEnded(); ++i) director.tick();
    if (director.isEnded()) {
        stop();
        return;
    }
    director.drawScene(list_);
    device_->draw(list_);
    SDL_RenderPresent(window_->renderer());
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        engine::web::markFirstFrame();
    }
}

// The page hidden (another tab, the phone's home screen) is the game in the background.
void WebHost::setBackground(bool background) {
    if (background == inBackground_) return;
    inBackground_ = background;
    GameApp* app = GameApp::getInstance();
    if (background) {
        engine::AudioEngine::getInstance().setDevicePaused(true);
        if (app) app->applicationDidEnterBackground();
    } else {
        if (app) app->applicationWillEnterForeground();
        engine::AudioEngine::getInstance().setDevicePaused(false);
    }
}

void WebHost::stop() {
    engine::web::stopFrames();
    engine::KeyValueStore::getInstance().flushPending();
    engine::Host::setCurrent(nullptr);
    engine::AudioEngine::setInstance(std::make_unique<engine::SilentAudioEngine>());
    device_.reset();
    window_.reset();
    SDL_Quit();
}

}  // namespace host

#include "host/desktop/DesktopHost.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "app/GameApp.h"
#include "engine/Director.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/ExitConfirmLayer.h"
#include "engine/platform/sdl/FramePacer.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlMixerAudioEngine.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageCodec.h"
#include "engine/resource/FileUtils.h"
#include "engine/store/KeyValueStore.h"

namespace host {
namespace {

uint64_t clockSeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

double nowSeconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

}  // namespace

DesktopHost::DesktopHost() = default;

DesktopHost::~DesktopHost() {
    if (&engine::Host::get() == this) engine::Host::setCurrent(nullptr);
    device_.reset();
    window_.reset();
}

void DesktopHost::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    engine::AudioEngine::getInstance().setDevicePaused(true);
    if (GameApp* app = GameApp::getInstance()) app->applicationDidEnterBackground();
}

void DesktopHost::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    if (GameApp* app = GameApp::getInstance()) app->applicationWillEnterForeground();
    engine::AudioEngine::getInstance().setDevicePaused(false);
    // A minimised minute is not replayed.
    dropBacklog_ = true;
}

void DesktopHost::askExit() {
    exitAsked_ = false;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                           window_->window(),
                           GameApp::kViewName,
                           "Quit the game?",
                           SDL_arraysize(buttons),
                           buttons,
                           nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        // No dialog on this machine: the game draws the question itself.
        engine::log("no message box (%s): asking in the game", SDL_GetError());
        engine::ExitConfirmLayer::show([] { GameApp::exitApp(); });
        return;
    }
    if (pressed == 1) GameApp::exitApp();
    dropBacklog_ = true;  // the time the box was up is not played
}

bool DesktopHost::capture(const std::string& path) {
    std::string why = "cannot read the window's pixels";
    engine::Image picture = window_->readPixels();
    bool ok = !picture.empty() && engine::encodePngFile(picture, path, &why);
    if (!ok) engine::log("cannot write %s: %s", path.c_str(), why.c_str());
    return ok;
}

int DesktopHost::run(const DesktopOptions& options, const std::string& assetRoot) {
    if (assetRoot.empty()) {
        std::fprintf(stderr,
                     "candybox: no asset root found (looked beside the binary, in the build "
                     "folder and in the installed data folder)\n");
        return 1;
    }
    // One finger is one touch: no touches made up from the mouse (the reverse is filtered).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "candybox: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    engine::SdlWindow::Options wo;
    wo.title = GameApp::kViewName;
    wo.forceSoftware = options.software;
    wo.width = options.windowWidth;
    wo.height = options.windowHeight;
    std::string error;
    window_ = engine::SdlWindow::create(wo, &error);
    if (!window_) {
        std::fprintf(stderr, "candybox: %s\n", error.c_str());
        SDL_Quit();
        return 1;
    }
    device_ = std::make_unique<engine::SdlRenderDevice>(window_->renderer());

    engine::FileUtils::getInstance().setAssetRoot(assetRoot);
    if (!options.profileDir.empty()) engine::KeyValueStore::setStoreFolder(options.profileDir);
    if (auto mixer = engine::SdlMixerAudioEngine::create()) {
        engine::AudioEngine::setInstance(std::move(mixer));
    } else {
        engine::AudioEngine::setInstance(std::make_unique<engine::SilentAudioEngine>());
    }
    srand48(long(options.seed.value_or(clockSeed())));
    engine::Host::setCurrent(this);

    GameApp* app = GameApp::initHook();
    app->applicationDidFinishLaunching();

    engine::Director& director = engine::Director::getInstance();
    engine::SdlInput input;
    engine::DrawList list;
    double last = nowSeconds();
    engine::FramePacer pacer;
    int64_t ticks = 0;
    bool captured = false;
    bool notified = false;
    int exitCode = 0;

    while (!director.isEnded()) {
        SDL_Event e;
        bool quit = false;
        while (SDL_PollEvent(&e)) {
            switch (input.handle(e, window_->inputFit(), window_->windowSize())) {
                case engine::SdlInput::Action::Quit:
                    quit = true;
                    break;
                case engine::SdlInput::Action::ToggleFullscreen:
                    window_->toggleFullscreen();
                    break;
                case engine::SdlInput::Action::EnterBackground:
                    enterBackground();
                    break;
                case engine::SdlInput::Action::EnterForeground:
                    enterForeground();
                    break;
                case engine::SdlInput::Action::None:
                    break;
            }
        }
        if (quit) {
            // Closing the window ends the game; the teardown runs on the next tick.
            GameApp::exitApp();
            director.tick();
            break;
        }
        double now = nowSeconds();
        if (inBackground_) {
            // Nothing of the game runs; the tick only carries out an end that was asked for.
            director.tick();
            SDL_WaitEventTimeout(nullptr, 100);
            last = nowSeconds();
            continue;
        }
        int due = pacer.advance(now - last);
        last = now;
        if (dropBacklog_) {
            pacer.dropBacklog();
            due = 0;
            dropBacklog_ = false;
        }
        for (int i = 0; i < due && !director.isEnded(); ++i) {
            director.tick();
            ++ticks;
        }
        if (director.isEnded()) break;
        if (exitAsked_) {
            askExit();
            last = nowSeconds();
            continue;
        }

        director.drawScene(list);
        device_->draw(list);
        if (options.captureTicks && !captured && ticks >= *options.captureTicks) {
            captured = true;
            if (!capture(options.capturePath)) exitCode = 1;
            GameApp::exitApp();
        }
        SDL_RenderPresent(window_->renderer());
        if (options.firstFrameFd >= 0 && !notified) {
            notified = true;
            const char byte = '1';
            if (write(options.firstFrameFd, &byte, 1) != 1) exitCode = 1;
            GameApp::exitApp();
        }
        if (!window_->hasVsync()) {
            double wait = pacer.untilNextTick() - (nowSeconds() - last);
            if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
        }
    }
    // A player who quits has the last sync on disk before the process goes, with any flush the
    // teardown asked for.
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    store.flushPending();
    store.waitForSync();
    engine::Host::setCurrent(nullptr);
    engine::AudioEngine::setInstance(std::make_unique<engine::SilentAudioEngine>());
    device_.reset();
    window_.reset();
    SDL_Quit();
    return exitCode;
}

}  // namespace host

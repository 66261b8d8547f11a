#include "engine/platform/sdl/DesktopLoop.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/Director.h"
#include "engine/app/Application.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlMixerAudioEngine.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/ImageCodec.h"
#include "engine/resource/ImageLoader.h"

namespace engine {
namespace {

double nowSeconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

}  // namespace

DesktopLoop::DesktopLoop() = default;

DesktopLoop::~DesktopLoop() {
    if (&Host::get() == this) Host::setCurrent(nullptr);
    device_.reset();
    window_.reset();
}

bool DesktopLoop::open(const DesktopConfig& config, const std::string& title) {
    // One finger is one touch: no touches made up from the mouse (the reverse is filtered).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "candybox: cannot start SDL: %s\n", SDL_GetError());
        return false;
    }
    SdlWindow::Options wo;
    wo.title = title;
    wo.forceSoftware = config.software;
    wo.width = config.windowWidth;
    wo.height = config.windowHeight;
    std::string error;
    window_ = SdlWindow::create(wo, &error);
    if (!window_) {
        std::fprintf(stderr, "candybox: %s\n", error.c_str());
        SDL_Quit();
        return false;
    }
    device_ = std::make_unique<SdlRenderDevice>(window_->renderer());
    if (auto mixer = SdlMixerAudioEngine::create())
        AudioEngine::setInstance(std::move(mixer));
    else  // the failed open said why, in one line; the silent engine says nothing more
        AudioEngine::setInstance(std::make_unique<SilentAudioEngine>(true));
    return true;
}

void DesktopLoop::close() {
    ImageLoader::getInstance().setHeld(false);
    Host::setCurrent(nullptr);
    AudioEngine::setInstance(std::make_unique<SilentAudioEngine>());
    device_.reset();
    window_.reset();
    SDL_Quit();
}

void DesktopLoop::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    AudioEngine::getInstance().setDevicePaused(true);
    if (app_) app_->applicationDidEnterBackground();
}

void DesktopLoop::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    if (app_) app_->applicationWillEnterForeground();
    AudioEngine::getInstance().setDevicePaused(false);
    // A minimised minute is not replayed.
    dropBacklog_ = true;
}

// Asked in the game, never in a system box that would hold the loop: the game goes on under it.
void DesktopLoop::askExit() {
    exitAsked_ = false;
    ExitConfirmLayer::show(game_.exitQuestion ? game_.exitQuestion() : ExitQuestion{}, game_.exit);
}

bool DesktopLoop::capture(const std::string& path) {
    std::string why = "cannot read the window's pixels";
    Image picture = window_->readPixels();
    bool ok = !picture.empty() && encodePngFile(picture, path, &why);
    if (!ok) log("cannot write %s: %s", path.c_str(), why.c_str());
    return ok;
}

bool DesktopLoop::pollEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (input_.handle(e, window_->inputFit(), window_->windowSize())) {
            case SdlInput::Action::Quit:
                open = false;
                break;
            case SdlInput::Action::ToggleFullscreen:
                window_->toggleFullscreen();
                break;
            case SdlInput::Action::EnterBackground:
                enterBackground();
                break;
            case SdlInput::Action::EnterForeground:
                enterForeground();
                break;
            case SdlInput::Action::None:
                break;
        }
    }
    return open;
}

void DesktopLoop::runDueTicks() {
    const double now = nowSeconds();
    int due = pacer_.advance(now - last_);
    last_ = now;
    if (dropBacklog_) {
        pacer_.dropBacklog();
        due = 0;
        dropBacklog_ = false;
    }
    Director& director = Director::getInstance();
    for (int i = 0; i < due && !director.isEnded(); ++i) {
        director.tick();
        ++stats_.ticks;
    }
}

void DesktopLoop::present(const DesktopConfig& config) {
    Director::getInstance().drawScene(list_);
    device_->draw(list_);
    if (config.captureTicks && !captured_ && stats_.ticks >= *config.captureTicks) {
        captured_ = true;
        if (!capture(config.capturePath)) exitCode_ = 1;
        game_.exit();
    }
    SDL_RenderPresent(window_->renderer());
    ticksShown_ = stats_.ticks;
    const double now = nowSeconds();
    if (lastFrame_ >= 0 && now - lastFrame_ > stats_.worstFrameSeconds)
        stats_.worstFrameSeconds = now - lastFrame_;
    lastFrame_ = now;
    ++stats_.frames;
    // The pictures the start screen asked for ahead are decoded once the first frame is up.
    if (stats_.frames == 1) ImageLoader::getInstance().setHeld(false);
    if (config.firstFrameFd >= 0 && !notified_) {
        notified_ = true;
        const char byte = '1';
        if (write(config.firstFrameFd, &byte, 1) != 1) exitCode_ = 1;
        game_.exit();
    }
}

// Whatever vsync the renderer claims: some present at once (SDL's software renderer does), and a
// loop that trusted them would spin.
void DesktopLoop::restUntilNextTick() {
    const double wait = pacer_.untilNextTick() - (nowSeconds() - last_);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void DesktopLoop::printStats() const {
    std::printf("candybox: %.1f s, %lld ticks, %lld frames presented, worst frame %.1f ms\n",
                stats_.seconds, static_cast<long long>(stats_.ticks),
                static_cast<long long>(stats_.frames), stats_.worstFrameSeconds * 1000);
}

int DesktopLoop::run(const DesktopConfig& config, const DesktopGame& game) {
    if (!open(config, game.title)) return 1;
    game_ = game;
    Host::setCurrent(this);
    // Nothing but the first frame until it is on screen.
    ImageLoader::getInstance().setHeld(true);
    app_ = game_.launch();

    Director& director = Director::getInstance();
    started_ = nowSeconds();
    // The first frame is a tick, shown at once.
    last_ = started_ - FramePacer::kTickSeconds;
    while (!director.isEnded()) {
        if (!pollEvents()) {
            // Closing the window ends the game; the teardown runs on the next tick.
            game_.exit();
            director.tick();
            break;
        }
        if (inBackground_) {
            // Nothing of the game runs; the tick only carries out an end that was asked for.
            director.tick();
            SDL_WaitEventTimeout(nullptr, 100);
            last_ = nowSeconds();
            continue;
        }
        runDueTicks();
        if (director.isEnded()) break;
        if (exitAsked_) askExit();
        if (stats_.ticks != ticksShown_) present(config);
        restUntilNextTick();
    }
    stats_.seconds = nowSeconds() - started_;
    close();
    if (config.stats) printStats();
    return exitCode_;
}

}  // namespace engine

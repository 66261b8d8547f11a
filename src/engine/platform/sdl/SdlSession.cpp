/*
 * Brings up SDL, the window, the render device and the sound in that order; close() takes them
 * down in reverse. A frame is draw() then show(), which dereference what a successful open() made,
 * so neither may run before it or after close(). One flag makes repeated background or foreground
 * requests act once.
 */
#include "engine/platform/sdl/SdlSession.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/platform/sdl/SdlMixerAudioEngine.h"
#include "engine/platform/sdl/SdlRenderDevice.h"

namespace engine {

SdlSession::SdlSession() = default;

SdlSession::~SdlSession() {
    // The device destroys textures that belong to the window's renderer, so it must go first.
    device_.reset();
    window_.reset();
}

bool SdlSession::open(const SdlWindow::Options& options) {
    // One finger is one touch: no touches made up from the mouse (the reverse is filtered).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "candybox: cannot start SDL: %s\n", SDL_GetError());
        return false;
    }
    std::string error;
    window_ = SdlWindow::create(options, &error);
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

void SdlSession::close() {
    // Replaces the mixer while SDL is still up, since the mixer's destructor calls into SDL.
    AudioEngine::setInstance(std::make_unique<SilentAudioEngine>());
    device_.reset();
    window_.reset();
    SDL_Quit();
}

void SdlSession::draw(const DrawList& list) {
    device_->draw(list);
}

void SdlSession::show() {
    SDL_RenderPresent(window_->renderer());
}

bool SdlSession::enterBackground(Application* app) {
    if (inBackground_) return false;
    inBackground_ = true;
    // Pausing first lets the mixer record what the game had paused before the application's
    // callback can change it.
    AudioEngine::getInstance().setDevicePaused(true);
    if (app) app->applicationDidEnterBackground();
    return true;
}

bool SdlSession::enterForeground(Application* app) {
    if (!inBackground_) return false;
    inBackground_ = false;
    // Mirrors enterBackground(): the application is told before the sound resumes.
    if (app) app->applicationWillEnterForeground();
    AudioEngine::getInstance().setDevicePaused(false);
    return true;
}

}  // namespace engine

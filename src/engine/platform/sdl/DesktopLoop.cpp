#include "engine/platform/sdl/DesktopLoop.h"

#include <SDL.h>
#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/Director.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/app/ExitConfirmLayer.h"
#include "engine/platform/sdl/StopSignal.h"
#include "engine/render/ImageCodec.h"
#include "engine/resource/ImageLoader.h"

namespace engine {
namespace {

double nowSeconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// SDL falls back to drivers that show nothing when there is no display: the game would play
// unseen, for nobody. They are used only when asked for by name.
bool isInvisibleDriverNotAskedFor() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (strcasecmp(driver, "offscreen") != 0 && strcasecmp(driver, "dummy") != 0))
        return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !asked || strcasecmp(asked, driver) != 0;
}

}  // namespace

DesktopLoop::DesktopLoop() = default;

DesktopLoop::~DesktopLoop() {
    if (&Host::get() == this) Host::setCurrent(nullptr);
}

bool DesktopLoop::open(const DesktopConfig& config, const std::string& title) {
    // The loop ends the game on SIGTERM and SIGINT itself, flushing first: SDL's own handlers would
    // only queue a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    installStopSignal();
    SdlWindow::Options wo;
    wo.title = title;
    wo.forceSoftware = config.software;
    wo.width = config.windowWidth;
    wo.height = config.windowHeight;
    if (!session_.open(wo)) return false;
    if (isInvisibleDriverNotAskedFor()) {
        std::fprintf(stderr,
                     "candybox: no display to show the game on (DISPLAY and WAYLAND_DISPLAY are "
                     "unset); SDL_VIDEODRIVER=%s runs it unseen\n",
                     SDL_GetCurrentVideoDriver());
        session_.close();
        return false;
    }
    return true;
}

void DesktopLoop::close() {
    ImageLoader::getInstance().setHeld(false);
    Host::setCurrent(nullptr);
    session_.close();
}

void DesktopLoop::enterBackground() {
    session_.enterBackground(app_);
}

void DesktopLoop::enterForeground() {
    // A minimised minute is not replayed.
    if (session_.enterForeground(app_)) dropBacklog_ = true;
}

// Asked in the game, never in a system box that would hold the loop: the game goes on under it.
void DesktopLoop::askExit() {
    exitAsked_ = false;
    ExitConfirmLayer::show(game_.exitQuestion ? game_.exitQuestion() : ExitQuestion{}, game_.exit);
}

bool DesktopLoop::capture(const std::string& path) {
    std::string why = "cannot read the window's pixels";
    Image picture = session_.window().readPixels();
    bool ok = !picture.empty() && encodePngFile(picture, path, &why);
    // Asked for on the command line, so told on the terminal too, whatever the log's place.
    if (!ok) {
        log("cannot write %s: %s", path.c_str(), why.c_str());
        std::fprintf(stderr, "candybox: cannot write %s: %s\n", path.c_str(), why.c_str());
    }
    return ok;
}

bool DesktopLoop::pollEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (input_.handle(e, session_.window().inputFit(), session_.window().windowSize())) {
            case SdlInput::Action::Quit:
                open = false;
                break;
            case SdlInput::Action::ToggleFullscreen:
                session_.window().toggleFullscreen();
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
    session_.draw(list_);
    if (config.captureTicks && !captured_ && stats_.ticks >= *config.captureTicks) {
        captured_ = true;
        if (!capture(config.capturePath)) exitCode_ = 1;
        game_.exit();
    }
    session_.show();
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
        if (!pollEvents() || stopSignal() != 0) {
            // Closing the window or a stop signal ends the game; the teardown runs on the next
            // tick, and the host flushes the store after the loop.
            game_.exit();
            director.tick();
            break;
        }
        if (session_.inBackground()) {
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

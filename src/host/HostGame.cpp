#include "host/HostGame.h"

#include <chrono>

#include "app/GameApp.h"
#include "host/ExitQuestion.h"

namespace host {

engine::DesktopGame hostGame() {
    engine::DesktopGame g;
    g.title = GameApp::kViewName;
    g.launch = [] {
        GameApp* app = GameApp::initHook();
        app->applicationDidFinishLaunching();
        return static_cast<engine::Application*>(app);
    };
    g.exit = [] { GameApp::exitApp(); };
    // Asked anew each time: the player may have switched the language since the last time.
    g.exitQuestion = exitQuestion;
    return g;
}

uint64_t clockSeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

}  // namespace host

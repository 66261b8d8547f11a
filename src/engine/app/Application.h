// App: the interfaces between the game and whatever hosts it (the desktop window, the
// headless runner, a phone later). The host calls the application's lifecycle; the game reaches
// its host only through Host (Host.h).
#pragma once

namespace engine {

// What a host tells the game about its life. One application per process.
class Application {
public:
    virtual ~Application() = default;
    // The drawing surface exists: set up and open the first scene. Always true.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine

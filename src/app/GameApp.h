// App: the application object, what every host calls. Start-up in its fixed order, the app going
// to the background and coming back, and the two native entries a host (a phone's activity, the
// desktop, the headless runner) reaches the game through: the initialisation hook and exitApp.
//
// The host has chosen the store folder (KeyValueStore::setStoreFolder), the audio engine
// (AudioEngine::setInstance), the asset root and the random seed before it calls start-up.
#pragma once

#include "engine/app/Application.h"

class GameApp : public engine::Application {
public:
    // The name of the rendering view, which a desktop host shows as its window title: the game's
    // own name, the same in every language.
    static constexpr const char* kViewName = "Candy Box";
    // Custom events sent as the app goes to the background (before the game stops) and comes back
    // (after it goes on), for a screen that wants to react (a game in play pauses itself).
    static constexpr const char* kEventComeToBackground = "event_come_to_background";
    static constexpr const char* kEventComeToForeground = "event_come_to_foreground";
    // Looked up before the asset root: a resource folder two levels below it.
    static constexpr const char* kResourceSearchPath = "res/default/";

    GameApp();
    ~GameApp() override;
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // The one instance, once the initialisation hook has made it; null before.
    static GameApp* getInstance();

    // Start-up: prepare(), then the health splash as the first scene.
    bool applicationDidFinishLaunching() override;
    // Everything of start-up but the first scene: search path, frame interval, the store's flush
    // at the end of each tick, the data tables, the audio settings, the screens' factories.
    void prepare();
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Instead of the splash, after prepare(): opens a level (mode 1, level index from 0) or an
    // endless run (mode 2) as the first scene, for the headless runner. False when a scene runs
    // already, there is no game scene to open, or the game scene refuses (no such level).
    bool startGameDirectly(unsigned mode, unsigned levelIndex);

    // The native exit entry: ends the scene runner (the running scene is torn down and the frame
    // loop stops at its next frame).
    static void exitApp();
    // The initialisation hook: logs under the tag "main" and makes the one GameApp. Calling it
    // again keeps the instance there is.
    static GameApp* initHook();

private:
    void registerScreens();
};

// The same two entries with C linkage, for a host that reaches the game by symbol (a phone's
// activity through its native-method glue). Neither argument is used.
extern "C" void candybox_native_init(void* environment, void* activity);
extern "C" void candybox_native_exit_app();

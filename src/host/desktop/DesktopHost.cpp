#include "host/desktop/DesktopHost.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/DesktopLoop.h"
#include "engine/resource/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "host/ExitQuestion.h"

namespace host {
namespace {

uint64_t clockSeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

engine::DesktopConfig loopConfig(const DesktopOptions& options) {
    engine::DesktopConfig c;
    c.software = options.software;
    c.windowWidth = options.windowWidth;
    c.windowHeight = options.windowHeight;
    c.captureTicks = options.captureTicks;
    c.capturePath = options.capturePath;
    c.firstFrameFd = options.firstFrameFd;
    c.stats = options.stats;
    return c;
}

engine::DesktopGame game() {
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

}  // namespace

int runDesktop(const DesktopOptions& options, const std::string& assetRoot) {
    if (assetRoot.empty()) {
        std::fprintf(stderr,
                     "candybox: no asset root found (looked beside the binary, in the build "
                     "folder and in the installed data folder)\n");
        return 1;
    }
    engine::FileUtils::getInstance().setAssetRoot(assetRoot);
    if (!options.profileDir.empty()) engine::KeyValueStore::setStoreFolder(options.profileDir);
    // The log lives in the data folder beside the saved game; the terminal hears it when asked.
    engine::setLogToStderr(options.verbose);
    const std::string dataFolder = engine::KeyValueStore::getStoreFolder();
    if (!engine::setLogFile(dataFolder + "/" + kLogFileName))
        std::fprintf(stderr, "candybox: cannot write the log in %s\n", dataFolder.c_str());
    srand48(long(options.seed.value_or(clockSeed())));

    engine::DesktopLoop loop;
    const int exitCode = loop.run(loopConfig(options), game());
    // A player who quits has the last sync on disk before the process goes, with any flush the
    // teardown asked for.
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    store.flushPending();
    store.waitForSync();
    engine::closeLogFile();
    return exitCode;
}

}  // namespace host

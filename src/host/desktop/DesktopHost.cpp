#include "host/desktop/DesktopHost.h"

#include <cstdio>
#include <cstdlib>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/DesktopLoop.h"
#include "engine/resource/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "host/HostGame.h"

namespace host {
namespace {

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
    const int exitCode = loop.run(loopConfig(options), hostGame());
    // What runs by itself (the picture loader's worker) stops while all it uses is still there.
    engine::Runtime::get().shutdown();
    // However the game ended (the player, a closed window, SIGTERM or SIGINT), everything set is
    // synced into the store's main file before the process goes.
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    store.flush();
    store.flushPending();
    store.waitForSync();
    engine::closeLogFile();
    return exitCode;
}
}  // namespace host

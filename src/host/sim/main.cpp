// candybox-sim: the whole game without a window (see SimOptions.h for the command line).
#include <cstdio>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "host/AssetRoot.h"
#include "host/sim/SimRunner.h"

namespace {

int runSim(host::SimOptions options, const char* argv0) {
    // The game's log goes into the dump; stderr is kept for the runner's own messages.
    engine::setLogToStderr(false);
    bool stats = options.stats;
    host::SimRunner runner(std::move(options), host::findAssetRoot(argv0));
    if (!runner.start()) {
        std::fprintf(stderr, "candybox-sim: %s\n", runner.error().c_str());
        return 2;
    }
    int code = runner.run();
    for (const std::string& failure : runner.writeFailures())
        std::fprintf(stderr, "candybox-sim: %s\n", failure.c_str());
    if (stats) std::fputs(runner.statsText().c_str(), stdout);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    host::SimOptionsResult parsed = host::parseSimOptions(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "candybox-sim: %s\n(candybox-sim --help shows the usage)\n",
                     parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(host::simUsage(), stdout);
        return 0;
    }
    int code = runSim(std::move(parsed.options), argv[0]);
    // The runner is gone; what runs by itself (the picture loader's worker) stops before the
    // process does.
    engine::Runtime::get().shutdown();
    return code;
}

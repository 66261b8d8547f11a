// candybox: the game in a window.
#include <cstdio>

#include "host/AssetRoot.h"
#include "host/desktop/DesktopHost.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    host::DesktopOptionsResult parsed = host::parseDesktopOptions(args);
    // The error is tested before the help flag: parsing goes on past --help, so --help followed by
    // an unknown word prints the error and exits with 2.
    if (!parsed.ok()) {
        std::fprintf(stderr, "candybox: %s\n%s", parsed.error.c_str(), host::desktopUsage());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(host::desktopUsage(), stdout);
        return 0;
    }
    return host::runDesktop(parsed.options, host::findAssetRoot(argv[0]));
}

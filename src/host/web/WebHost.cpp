#include "host/web/WebHost.h"

#include <cstdlib>

#include "engine/platform/web/BrowserLoop.h"
#include "engine/resource/FileUtils.h"
#include "host/HostGame.h"

namespace host {

bool startWeb(const std::string& assetRoot) {
    engine::FileUtils::getInstance().setAssetRoot(assetRoot);
    srand48(long(clockSeed()));
    // The loop lives for the page: the frames call into it after main has returned.
    static engine::BrowserLoop loop;
    return loop.start(hostGame());
}

}  // namespace host

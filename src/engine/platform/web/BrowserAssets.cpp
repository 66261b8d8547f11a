#include "engine/platform/web/BrowserAssets.h"

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"

namespace engine::web {

void awaitLateAssets() {
    const bool late = EM_ASM_INT({
        if (!Module.candyboxLateAssets) window.candyboxAllArrived = true;
        return Module.candyboxLateAssets ? 1 : 0;
    });
    if (late) FileUtils::getInstance().setAllArrived(false);
}

}  // namespace engine::web

// assets.js, once every file of the package is in the asset folder.
extern "C" EMSCRIPTEN_KEEPALIVE void candybox_assets_arrived() {
    engine::FileUtils::getInstance().setAllArrived(true);
    engine::log("assets: the rest of the game has arrived");
}

/*
 * Names the store's folder and hooks the page's copy-out to run after each sync; a page that keeps
 * nothing gets the same path and a log line.
 */
#include "engine/platform/web/BrowserStorage.h"

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine::web {

std::string storeFolder() {
    const bool kept = EM_ASM_INT({ return Module.candyboxStoreKept ? 1 : 0; }) != 0;
    if (!kept)
        log("store: the browser keeps no files for this page; progress lasts while it is open");
    KeyValueStore::setAfterSync([] { EM_ASM(Module.candyboxPersistStore();); });
    return "/store";
}

}  // namespace engine::web

#include "host/web/WebHost.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "data/Language.h"
#include "engine/platform/web/BrowserAssets.h"
#include "engine/platform/web/BrowserLoop.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/resource/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "host/HostGame.h"
#include "host/sim/GameDump.h"

namespace host {
namespace {

// The loop lives for the page: the frames call into it after main has returned.
engine::BrowserLoop& loop() {
    static auto* const l = new engine::BrowserLoop();
    return *l;
}

}  // namespace

bool startWeb(const std::string& assetRoot) {
    engine::FileUtils::getInstance().setAssetRoot(assetRoot);
    engine::web::awaitLateAssets();
    engine::KeyValueStore::setStoreFolder(engine::web::storeFolder());
    srand48(long(clockSeed()));
    return loop().start(hostGame());
}

}  // namespace host

// The game as the headless runner's dump tells it, with the ticks run as its frame, for the page's
// own checks (dump.js: Module.candyboxDump()). Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* candybox_dump() {
    static std::string json;
    json = host::gameStateJson(host::loop().ticks());
    return json.c_str();
}

// The code of the language the game speaks now ("zh", "en"), for the page's words once the game
// has ended (dump.js: Module.candyboxLanguage()).
extern "C" EMSCRIPTEN_KEEPALIVE const char* candybox_language() {
    return Language::code(Language::current());
}

// Platform (web): the store's folder kept in the browser's IndexedDB. The page mounts the folder
// and fills it from IndexedDB before the game starts (store.js, run before main); after each sync
// the store hands over, the folder is copied back, so a tab closed after a flush keeps it. A
// browser that keeps nothing (no IndexedDB, a refused or full one) leaves the folder in the page's
// memory: the game plays on and says so in the log.
#pragma once

#include <string>

namespace engine::web {

// The folder for KeyValueStore::setStoreFolder, with the copy after each sync set up.
std::string storeFolder();

}  // namespace engine::web

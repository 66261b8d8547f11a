#include "gameplay/PropertyManager.h"

PropertyManager* PropertyManager::getInstance() {
    static PropertyManager* instance = [] {
        auto* m = new PropertyManager();
        m->init();
        return m;
    }();
    return instance;
}

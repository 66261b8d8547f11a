/*
 * Builds the one item manager on first use, hands it to the runtime to keep, and returns the same
 * pointer afterwards.
 */
#include "gameplay/PropertyManager.h"

#include "engine/app/Runtime.h"

PropertyManager* PropertyManager::getInstance() {
    static PropertyManager* const instance = [] {
        auto* m = engine::Runtime::get().keep(new PropertyManager(),
                                              engine::Runtime::remake<PropertyManager>);
        m->init();
        return m;
    }();
    return instance;
}

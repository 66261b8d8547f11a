#include "engine/core/AutoreleasePool.h"

#include <algorithm>

#include "engine/app/Runtime.h"
#include "engine/core/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool* const pool = Runtime::get().keep(new AutoreleasePool());
    return *pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* obj : batch) obj->release();
    // Keep the room for the next tick, so a busy one does not grow the list again from nothing.
    batch.clear();
    if (objects_.empty()) objects_.swap(batch);
}

bool AutoreleasePool::contains(const Ref* obj) const {
    return std::find(objects_.begin(), objects_.end(), obj) != objects_.end();
}

}  // namespace engine

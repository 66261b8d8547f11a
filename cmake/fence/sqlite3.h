// The fence: this header is not for game or host code (see cmake/Fence.cmake).
#error "fenced: SQLite belongs to the engine core (engine/store); use engine::KeyValueStore"

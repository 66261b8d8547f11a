// The fence: this header is not for game or host code (see cmake/Fence.cmake).
#error "fenced: expat belongs to the engine core (engine/resource); use engine::SaxParser"

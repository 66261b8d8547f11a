// A game file reaching past the engine for a library (the fence check names which).
#include "engine/core/Ref.h"
#include FENCE_PROBE

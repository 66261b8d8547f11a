/*
 * Builds waits, whose update is empty so that time simply passes.
 */
#include "engine/action/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return createWith<DelayTime>([&](DelayTime& a) { return a.initWithDuration(duration); });
}

}  // namespace engine

#include "engine/platform/headless/HeadlessDriver.h"

#include <ctime>

#include "engine/Director.h"

namespace engine {
namespace {

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

}  // namespace

HeadlessDriver::HeadlessDriver(Application* app, ScriptedInput* input) : app_(app), input_(input) {}

void HeadlessDriver::runFrame(std::vector<std::string>& dumps) {
    ++frame_;
    if (input_) input_->applyFrame(frame_, app_, dumps);
    Director& d = Director::getInstance();
    // In the background the director's animation is stopped; the frame passes without a tick.
    if (!d.isAnimating() || d.isEnded()) return;
    if (beforeTick_) beforeTick_(frame_);
    double start = measure_ ? threadCpuMs() : 0;
    d.tick();
    if (measure_) tickCpuMs_.push_back(threadCpuMs() - start);
}

const DrawList& HeadlessDriver::draw() {
    Director::getInstance().drawScene(list_);
    return list_;
}

}  // namespace engine

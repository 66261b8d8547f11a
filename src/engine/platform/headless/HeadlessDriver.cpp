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
    if (d.isEnded()) return;
    // In the background the director's animation is stopped: the frame passes and the tick does
    // nothing but carry out an end that was asked for.
    bool ticking = d.isAnimating();
    if (ticking && beforeTick_) beforeTick_(frame_);
    double start = measure_ ? threadCpuMs() : 0;
    d.tick();
    if (ticking && measure_) tickCpuMs_.push_back(threadCpuMs() - start);
}

const DrawList& HeadlessDriver::draw() {
    Director::getInstance().drawScene(list_);
    return list_;
}

}  // namespace engine

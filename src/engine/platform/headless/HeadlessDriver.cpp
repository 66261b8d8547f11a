#include "engine/platform/headless/HeadlessDriver.h"

#include <ctime>

#include "engine/Director.h"
#include "engine/core/TickNotes.h"
#include "engine/resource/ImageLoader.h"

namespace engine {
namespace {

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

constexpr auto kFrame = std::chrono::microseconds(16667);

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
    if (measure_) ticknotes::take();
    frameStart_ = ImageLoader::Clock::now();
    double start = measure_ ? threadCpuMs() : 0;
    d.tick();
    if (ticking && measure_) recordTick(threadCpuMs() - start);
}

void HeadlessDriver::finishFrame() {
    // The rest of a 60 Hz frame is what a window host leaves the picture loader; a run that does
    // not wait for it would find pictures half decoded that a paced game has ready. It changes
    // only when pictures are decoded, never what the game does.
    ImageLoader::getInstance().useIdleTime(frameStart_ + kFrame);
}

void HeadlessDriver::setMeasureTicks(bool on) {
    measure_ = on;
    ticknotes::setEnabled(on);
}

void HeadlessDriver::recordTick(double cpuMs) {
    tickCpuMs_.push_back(cpuMs);
    NotedTick tick{frame_, cpuMs, ticknotes::take()};
    const bool noted = cpuMs > kSlowTickMs || !tick.notes.empty();
    const bool worst = tickCpuMs_.size() == 1 || cpuMs > worst_.cpuMs;
    if (noted && notedTicks_.size() < kMaxNotedTicks) notedTicks_.push_back(tick);
    if (worst) worst_ = std::move(tick);
}

const DrawList& HeadlessDriver::draw() {
    Director::getInstance().drawScene(list_);
    return list_;
}

}  // namespace engine

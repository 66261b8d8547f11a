// Platform (SDL): how many 60 Hz ticks a windowed host runs for the time that passed. A host that
// falls behind catches up by a few ticks per displayed frame; beyond that the backlog is dropped,
// so a stall (a dragged window, a dialog, a minimised minute) is never replayed.
#pragma once

namespace engine {

class FramePacer {
public:
    static constexpr double kTickSeconds = 1.0 / 60;
    static constexpr int kMaxTicksPerFrame = 4;

    // `elapsed` seconds have passed since the last call; answers the ticks to run now.
    int advance(double elapsedSeconds) {
        if (elapsedSeconds > 0) backlog_ += elapsedSeconds;
        // A hair of tolerance, so that exactly one tick's time counts as one tick.
        int ticks = int((backlog_ + 1e-9) / kTickSeconds);
        if (ticks > kMaxTicksPerFrame) ticks = kMaxTicksPerFrame;
        backlog_ -= ticks * kTickSeconds;
        if (backlog_ < 0) backlog_ = 0;
        // Still owed after the most ticks a frame may run: a stall, dropped.
        if (backlog_ >= kTickSeconds) backlog_ = 0;
        return ticks;
    }
    // Coming back from the background or a dialog: the time away is not played.
    void dropBacklog() { backlog_ = 0; }
    double backlog() const { return backlog_; }
    // How long until the next tick is due.
    double untilNextTick() const { return backlog_ >= kTickSeconds ? 0 : kTickSeconds - backlog_; }

private:
    double backlog_ = 0;
};

}  // namespace engine

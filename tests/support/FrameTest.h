// Test support for the application frame: real PNG files of chosen sizes, a director with the
// asset root set, touches that go through the director's input queue a tick at a time, and an
// instance counter that proves a screen was freed.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "support/SceneTest.h"

namespace frametest {

// Writes a w x h PNG of one colour into `dir` (a FrameTest's dir_); answers its asset name ("" on
// failure), found through the search path the fixture sets.
std::string writePng(const std::string& dir, const std::string& name, int w, int h,
                     engine::Color4B color = {255, 255, 255, 255});

class FrameTest : public scenetest::DirectorTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One touch (id 0), each step followed by a tick.
    void press(engine::Vec2 p);
    void moveTo(engine::Vec2 p);
    void release(engine::Vec2 p);
    void cancel(engine::Vec2 p);
    void tap(engine::Vec2 p) {
        press(p);
        release(p);
    }
    // Ticks until the running transition (if any) is over.
    void finishTransition();

    std::string dir_;  // a fresh folder for this test's pictures
};

// Counts live instances of a class: derive from Counted<YourClass>.
template <class T>
struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    Counted(const Counted&) { ++alive; }
    ~Counted() { --alive; }
};

}  // namespace frametest

/*
 * Feeds one touch to the director and waits out scene changes for tests of the application frame.
 * Each touch helper queues its event and then ticks once, so the event has had a frame before the
 * helper returns.
 */
#include "support/FrameTest.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/resource/FileUtils.h"
#include "support/TestEnv.h"
#include "support/TestImage.h"

namespace frametest {

std::string writePng(const std::string& dir, const std::string& name, int w, int h,
                     engine::Color4B color) {
    return testimage::writeFilledPng(dir, name, w, h, color);
}

void FrameTest::SetUp() {
    DirectorTest::SetUp();
    // Set after the base SetUp, because the reset done there puts the file paths back.
    engine::FileUtils::getInstance().setAssetRoot(testenv::assetRoot());
    dir_ = testenv::makeTempDir("frame-test");
}

void FrameTest::TearDown() {
    DirectorTest::TearDown();
    // Drained after the base has reset the director, so that anything the reset left in the pool
    // goes before the next test.
    engine::AutoreleasePool::instance().drain();
}

void FrameTest::press(engine::Vec2 p) {
    director().queueTouchBegan(0, p);
    tick();
}

void FrameTest::moveTo(engine::Vec2 p) {
    director().queueTouchMoved(0, p);
    tick();
}

void FrameTest::release(engine::Vec2 p) {
    director().queueTouchEnded(0, p);
    tick();
}

void FrameTest::cancel(engine::Vec2 p) {
    director().queueTouchCancelled(0, p);
    tick();
}

void FrameTest::finishTransition() {
    // Stops after 600 ticks, so a transition that never ends cannot hang the test.
    for (int i = 0; i < 600 && director().isInTransition(); ++i) tick();
}

}  // namespace frametest

// The tilt filter: a low-pass over accelerometer samples, one per game scene.
#include <gtest/gtest.h>

#include "gameplay/TiltFilter.h"

TEST(TiltFilter, FirstSampleGivesATwentiethAndAStillPhoneSettlesOnTwoHundredDown) {
    TiltFilter filter;
    engine::Vec2 g = filter.gravityForSample(0.5, -1.0);
    EXPECT_FLOAT_EQ(g.x, 5.0f);
    EXPECT_FLOAT_EQ(g.y, -10.0f);
    for (int i = 0; i < 600; ++i) g = filter.gravityForSample(0.0, -1.0);
    EXPECT_NEAR(g.x, 0.0f, 0.01f);
    EXPECT_NEAR(g.y, -200.0f, 0.01f);
}

TEST(TiltFilter, EachSampleBuildsOnTheLastAndEachFilterStartsAtRest) {
    TiltFilter first;
    first.gravityForSample(1.0, 0.0);
    engine::Vec2 g = first.gravityForSample(1.0, 0.0);
    EXPECT_FLOAT_EQ(g.x, (0.05f + 0.05f * 0.95f) * 200.0f);
    // A new game's filter owes nothing to the last game's samples.
    TiltFilter next;
    EXPECT_FLOAT_EQ(next.gravityForSample(1.0, 0.0).x, 0.05f * 200.0f);
}

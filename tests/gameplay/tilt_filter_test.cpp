// The tilt filter: a low-pass over accelerometer samples whose state the whole program shares.
#include <gtest/gtest.h>

#include "gameplay/TiltFilter.h"

TEST(TiltFilter, FirstSampleGivesATwentiethAndAStillPhoneSettlesOnTwoHundredDown) {
    TiltFilter::resetForTest();
    engine::Vec2 g = TiltFilter::gravityForSample(0.5, -1.0);
    EXPECT_FLOAT_EQ(g.x, 5.0f);
    EXPECT_FLOAT_EQ(g.y, -10.0f);
    for (int i = 0; i < 600; ++i) g = TiltFilter::gravityForSample(0.0, -1.0);
    EXPECT_NEAR(g.x, 0.0f, 0.01f);
    EXPECT_NEAR(g.y, -200.0f, 0.01f);
}

TEST(TiltFilter, StateCarriesOverToTheNextGame) {
    TiltFilter::resetForTest();
    TiltFilter::gravityForSample(1.0, 0.0);
    // A new game scene does not start the filter again: the next sample builds on the last.
    engine::Vec2 g = TiltFilter::gravityForSample(1.0, 0.0);
    EXPECT_FLOAT_EQ(g.x, (0.05f + 0.05f * 0.95f) * 200.0f);
}

#include "web/FramePacer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Steps run over `seconds` of callbacks at `hertz`, the first at time 1000.
int stepsOver(double hertz, double seconds)
{
    FramePacer pacer;
    const double interval = 1000.0 / hertz;
    const int callbacks = static_cast<int>(seconds * hertz);
    int steps = 0;
    for (int i = 0; i < callbacks; ++i) {
        steps += pacer.stepsDue(1000.0 + i * interval);
    }
    return steps;
}

} // namespace

// The pace is 50 steps a second whatever the display's rate, including rates
// slower than the pace, where a callback runs more than one step.
TEST(FramePacer, FiftyStepsASecondAtAnyRefreshRate)
{
    for (const double hertz : {30.0, 50.0, 60.0, 75.0, 120.0, 144.0, 240.0}) {
        SCOPED_TRACE("at " + std::to_string(hertz) + " Hz");
        EXPECT_NEAR(stepsOver(hertz, 10.0), 500, 1);
    }
}

TEST(FramePacer, FirstCallbackShowsAFrameAtOnce)
{
    FramePacer pacer;
    EXPECT_EQ(pacer.stepsDue(5000.0), 1);
    EXPECT_EQ(pacer.stepsDue(5010.0), 0);
    EXPECT_EQ(pacer.stepsDue(5020.0), 1);
}

// After a stall the intro goes on where it stopped, at its pace, rather than
// racing through the missed time; a restart counts from the next callback.
TEST(FramePacer, StallIsNotCaughtUp)
{
    FramePacer pacer;
    pacer.stepsDue(0.0);
    EXPECT_EQ(pacer.stepsDue(60000.0), FramePacer::maxStepsPerCallback);
    EXPECT_EQ(pacer.stepsDue(60010.0), 0);
    EXPECT_EQ(pacer.stepsDue(60020.0), 1);
    pacer.restart();
    EXPECT_EQ(pacer.stepsDue(90000.0), 1);
    EXPECT_EQ(pacer.stepsDue(90019.0), 0);
}

TEST(FramePacer, ClockGoingBackCountsAsNoTime)
{
    FramePacer pacer;
    pacer.stepsDue(1000.0);
    EXPECT_EQ(pacer.stepsDue(900.0), 0);
    EXPECT_EQ(pacer.stepsDue(919.0), 0);
    EXPECT_EQ(pacer.stepsDue(920.0), 1);
}

/*
 * Drives the capture tool's progress reporter with an injected clock and checks its text. Short
 * runs must print nothing, a non-terminal gets one plain line at each quarter and at the end, and
 * a terminal gets one line redrawn with carriage returns and ended with an erase sequence and a
 * newline, also when abandoned.
 */
#include "tools/capture/Progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace {

// Runs total frames, each taking secondsPerFrame of a made-up clock, and
// returns what the progress printed.
std::string runOf(bool terminal, int total, double secondsPerFrame)
{
    std::ostringstream out;
    double now = 100.0;
    // The clock lambda captures now by reference, so each update sees the advanced time.
    Progress progress(out, terminal, total, [&] { return now; });
    for (int done = 1; done <= total; ++done) {
        now += secondsPerFrame;
        progress.update(done);
    }
    progress.finish();
    return out.str();
}

TEST(ProgressTest, ShortRunsPrintNothing)
{
    // 100 frames at 0.005 s take half a second in all.
    EXPECT_EQ(runOf(false, 100, 0.005), "");
    EXPECT_EQ(runOf(true, 100, 0.005), "");
}

TEST(ProgressTest, PlainLinesAtEachQuarterAndAtTheEnd)
{
    // 400 frames at 0.01 s run at 100 fps; at frame 100 the 300 frames left take 3 s, shown as
    // 0:03, and the whole run took 0:04.
    EXPECT_EQ(runOf(false, 400, 0.01), "intro_capture: frame 100 of 400 (25%), 100 fps, 0:03 left\n"
                                       "intro_capture: frame 200 of 400 (50%), 100 fps, 0:02 left\n"
                                       "intro_capture: frame 300 of 400 (75%), 100 fps, 0:01 left\n"
                                       "intro_capture: frame 400 of 400 (100%), 100 fps, took 0:04\n");
}

TEST(ProgressTest, OnATerminalOneLineRewritesItselfAFewTimesASecond)
{
    // 1000 frames at 0.01 s make ten seconds, which the assertions below expect to be drawn as one
    // line ending in its only newline.
    const std::string out = runOf(true, 1000, 0.01); // ten seconds
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    EXPECT_EQ(out.back(), '\n');
    const auto redraws = std::count(out.begin(), out.end(), '\r');
    // Between 30 and 40 carriage returns are expected over the run.
    EXPECT_GE(redraws, 30);
    EXPECT_LE(redraws, 40) << "at most four a second over the nine shown";
    const std::string last = out.substr(out.rfind('\r'));
    EXPECT_EQ(last, "\rintro_capture: frame 1000 of 1000 (100%), 100 fps, took 0:10\x1b[K\n");
}

TEST(ProgressTest, AnAbandonedLineIsEndedForTheErrorThatFollows)
{
    std::ostringstream out;
    double now = 0.0;
    Progress progress(out, true, 100, [&] { return now; });
    now = 2.0;
    progress.update(10);
    progress.abandon();
    // 10 frames in 2 s is 5 fps, so the 90 left take 18 s, shown as 0:18.
    EXPECT_EQ(out.str(), "\rintro_capture: frame 10 of 100 (10%), 5 fps, 0:18 left\x1b[K\n");
}

} // namespace

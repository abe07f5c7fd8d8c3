#include "display/Display.h"
#include "headless/HeadlessDesktop.h"
#include "intro/Frame.h"
#include "intro/IntroState.h"
#include "tests/intro/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Called through volatile pointers, so that the compiler cannot drop the pairs.
void* (*volatile allocateBytes)(std::size_t) = &malloc;
void (*volatile freeBytes)(void*) = &free;

TEST(AllocationCounterTest, SeesNewAndMalloc)
{
    const Allocations before;
    int* number = new int(7);
    void* bytes = allocateBytes(64);
    const Allocations after;
    delete number;
    freeBytes(bytes);
    EXPECT_EQ(after.news - before.news, 1);
    EXPECT_GE(after.mallocs - before.mallocs, 1);
}

// The intro's frames through the display on the headless desktop: drawing,
// update, conversion, the surface and Present. The first frame may set things
// up (it shows the window); the 459 after it, which take in every stretch of
// the effects, a new colour and a new line of text, allocate nothing.
TEST(FrameAllocationTest, FramesAfterTheFirstAllocateNothing)
{
    static constinit IntroState state;
    headless::reset(1920, 1080);
    tovi::Display display("tovi", introWidth, introHeight, tovi::OutputWindowed, tovi::ModeFloat);
    ASSERT_TRUE(display.isOpen());
    advanceFrame(state);
    display.update(state.frameBuffer);

    const Allocations before;
    for (int frame = 2; frame <= 460; ++frame) {
        advanceFrame(state);
        display.update(state.frameBuffer);
    }
    const Allocations after;
    EXPECT_EQ(after.news - before.news, 0);
    EXPECT_EQ(after.mallocs - before.mallocs, 0);
    EXPECT_TRUE(display.isOpen());
}

} // namespace

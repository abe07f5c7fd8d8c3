// The intro's frames through the display on a real X server (Xvfb) and the
// SDL2 host, presented by our own stretch (the way chosen wherever OpenGL is
// a software rasteriser): after the window has settled, frames allocate
// nothing, and nothing either while the system menu is open over the picture.
// Only libxcb's own calls are left out: it keeps a record of every request
// and event on the X connection, which no program can avoid. (The renderer's
// way is not counted: its GL driver allocates as it pleases.)
#include "display/Display.h"
#include "intro/Frame.h"
#include "intro/IntroState.h"
#include "sdl2/SdlHost.h"
#include "tests/e2e/XServerSuite.h"
#include "tests/intro/AllocationCounter.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class SdlFrameAllocationTest : public e2e::XServerSuite<1024, 768> {};

// Counts, on the SDL2 host, what 50 frames after the first 50 allocate, then
// what they allocate under the open system menu; prints the counts and ends
// the process, so that the host leaves the X server while it still runs.
[[noreturn]] void countFrames()
{
    auto& host = static_cast<sdlhost::SdlHost&>(desktop::linkedHost());
    host.choosePresentation(sdlhost::Presentation::WindowSurface);
    static constinit IntroState state;
    tovi::Display display("tovi", introWidth, introHeight, tovi::OutputWindowed, tovi::ModeFloat);
    if (!display.isOpen() || !ignoreMallocsOf("libxcb.so.1")) {
        std::fprintf(stderr, "no display or no libxcb\n");
        std::exit(1);
    }
    // At the programs' pace: 20 ms between frames.
    const auto frames = [&](int count) {
        for (int i = 0; i < count && display.isOpen(); ++i) {
            advanceFrame(state);
            display.update(state.frameBuffer);
            Sleep(20);
        }
    };
    // The window is shown, mapped and placed in the first second, which also
    // outlasts the time the host gives a placement to settle.
    frames(50);
    const Allocations before;
    frames(50);
    const Allocations after;

    // The system menu, drawn over the picture while open.
    PostMessageA(GetActiveWindow(), WM_SYSCOMMAND, SC_KEYMENU, ' ');
    frames(10);
    const Allocations menuBefore;
    frames(50);
    const Allocations menuAfter;
    const bool open = display.isOpen();
    display.close();
    std::fprintf(stderr, "allocations: %ld %ld, with the menu: %ld %ld%s\n", after.news - before.news,
                 after.mallocs - before.mallocs, menuAfter.news - menuBefore.news,
                 menuAfter.mallocs - menuBefore.mallocs, open ? "" : ", closed");
    std::exit(0);
}

TEST_F(SdlFrameAllocationTest, SettledFramesAllocateNothingWithOrWithoutTheMenu)
{
    if (server == nullptr || !server->ready()) {
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    }
    setenv("DISPLAY", server->display().c_str(), 1);
    EXPECT_EXIT(countFrames(), ::testing::ExitedWithCode(0), "allocations: 0 0, with the menu: 0 0\n");
}

} // namespace

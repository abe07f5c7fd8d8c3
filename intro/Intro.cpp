/*
 * Runs the intro: music first, which exits on failure, then a float display and a fresh state,
 * drawing, presenting and pausing 20 ms per frame until the display closes.
 */
#include "intro/Intro.h"

#include "display/Display.h"
#include "intro/Frame.h"
#include "intro/IntroState.h"

#include <windows.h>

#include <cstdio>

namespace {

constexpr DWORD frameSleepMilliseconds = 20;

} // namespace

int introMain(tovi::OutputMode output, IntroState& state)
{
    startMusic();

    tovi::Display display("tovi", introWidth, introHeight, output, tovi::ModeFloat);
    // Taken now, as isOpen turns false once the window closes.
    const bool opened = display.isOpen();

    playMusic();
    restart(state);

    while (display.isOpen()) {
        advanceFrame(state);
        display.update(state.frameBuffer);
        Sleep(frameSleepMilliseconds);
    }

    stopMusic();

    // A display that never opened showed nothing: that is a failure, not a run.
    if (!opened) {
        std::printf("Error opening display.\n");
        std::fflush(stdout);
        return 1;
    }
    return 0;
}

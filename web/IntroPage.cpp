// The intro in a web page. A browser cannot block in a loop, so the page
// turns the native frame loop inside out: the browser calls us once per
// animation frame, and we run as many 20 ms steps of the intro as the clock
// says are due, then hand the newest frame to the display. Start-up and
// shutdown are the native ones: the six sound calls, then the display.
#include "display/Display.h"
#include "intro/Frame.h"
#include "intro/Intro.h"
#include "intro/IntroState.h"
#include "web/FramePacer.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <optional>

namespace {

class IntroPage {
public:
    // After the click on the start screen (a user gesture, so sound may play).
    void start()
    {
        if (display) {
            return;
        }
        startMusic();
        display.emplace("tovi", introWidth, introHeight, tovi::OutputWindowed, tovi::ModeFloat);
        playMusic();
        // Played again after the end: from the first frame.
        restart(state);
        pacer.restart();
        emscripten_request_animation_frame_loop(&IntroPage::animationFrame, this);
    }

    // For tests: the clock stops driving the intro, which then moves only by stepTo.
    void hold(bool held) { clockHeld = held; pacer.restart(); }

    int frame() const { return state.frameCount; }

    // Runs frames until frame `target` and shows it.
    void stepTo(int target)
    {
        if (!display || state.frameCount >= target) {
            return;
        }
        while (state.frameCount < target) {
            advanceFrame(state);
        }
        display->update(state.frameBuffer);
    }

    // Runs `frames` frames as fast as they go, each drawn and shown; returns milliseconds.
    double measure(int frames)
    {
        const double begin = emscripten_get_now();
        for (int i = 0; i < frames && display && display->isOpen(); ++i) {
            advanceFrame(state);
            display->update(state.frameBuffer);
        }
        return emscripten_get_now() - begin;
    }

private:
    static EM_BOOL animationFrame(double now, void* page)
    {
        return static_cast<IntroPage*>(page)->runDueSteps(now) ? EM_TRUE : EM_FALSE;
    }

    bool runDueSteps(double now)
    {
        if (!display->isOpen()) {
            finish();
            return false;
        }
        if (clockHeld) {
            return true;
        }
        const int steps = pacer.stepsDue(now);
        if (steps == 0) {
            return true;
        }
        for (int i = 0; i < steps; ++i) {
            advanceFrame(state);
        }
        display->update(state.frameBuffer);
        return true;
    }

    void finish()
    {
        stopMusic();
        display.reset();
        // The page shows its end screen.
        EM_ASM({ if (Module.toviIntroEnded) Module.toviIntroEnded(); });
    }

    // The picture, from its first frame on; nearly 4 MB, so the page is static.
    IntroState state;
    std::optional<tovi::Display> display;
    FramePacer pacer;
    bool clockHeld = false;
};

IntroPage page;

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void toviIntroStart()
{
    page.start();
}

EMSCRIPTEN_KEEPALIVE int toviIntroFrame()
{
    return page.frame();
}

EMSCRIPTEN_KEEPALIVE void toviIntroHold(int held)
{
    page.hold(held != 0);
}

EMSCRIPTEN_KEEPALIVE void toviIntroStepTo(int frame)
{
    page.stepTo(frame);
}

EMSCRIPTEN_KEEPALIVE double toviIntroMeasure(int frames)
{
    return page.measure(frames);
}

}

int main()
{
    // Nothing until the click: the page's start screen calls toviIntroStart.
    return 0;
}

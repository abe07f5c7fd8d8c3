// A float-pixel animation: a plasma of three travelling sine waves, drawn into
// a frame of tovi::FloatPixel and handed to the display once per frame. Values
// above 1 are legal and are clamped only when the display converts the frame.
//
//   example_float_animation [--frames N]    Escape or the close button ends it
#include "FrameCountArgument.h"

#include <tovi/Display.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace {

constexpr int width = 320;
constexpr int height = 240;

void drawPlasma(std::vector<tovi::FloatPixel>& frame, float time)
{
    // One sine per column and per row, the third wave along the diagonal.
    std::vector<float> columns(width), diagonal(width + height);
    for (int x = 0; x < width; ++x) {
        columns[x] = std::sin(x * 0.045f + time);
    }
    for (int d = 0; d < width + height; ++d) {
        diagonal[d] = std::sin(d * 0.021f - time * 0.7f);
    }
    for (int y = 0; y < height; ++y) {
        const float row = std::sin(y * 0.06f - time * 1.3f);
        tovi::FloatPixel* pixels = &frame[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            const float v = columns[x] + row + diagonal[x + y]; // -3 .. 3
            pixels[x].red = 0.5f + 0.6f * std::sin(v * 1.1f);
            pixels[x].green = 0.4f + 0.4f * std::sin(v * 1.1f + 2.1f);
            pixels[x].blue = 0.6f + 0.5f * std::sin(v * 1.1f + 4.2f);
        }
    }
}

// The animation's state; one frame per call, the same on the desktop and in a page.
class Animation {
public:
    Animation(tovi::Display& display, long frames)
        : display(display), frames(frames), frame(static_cast<std::size_t>(width) * height)
    {
    }

    // Draws and shows the next frame; false once the display closed or the
    // frames asked for are shown.
    bool showFrame()
    {
        if (!display.isOpen() || (frames != 0 && shown >= frames)) {
            return false;
        }
        drawPlasma(frame, time);
        display.update(frame.data());
        time += 0.05f;
        ++shown;
        return true;
    }

private:
    tovi::Display& display;
    long frames; // 0: run until closed
    long shown = 0;
    std::vector<tovi::FloatPixel> frame;
    float time = 0.0f;
};

} // namespace

int main(int argc, char** argv)
{
    const example::FrameCountArgument arguments =
        example::readFrameCountArgument(argc, argv, "example_float_animation",
                                        "A plasma of three sine waves in float pixels.");
    if (!arguments.run) {
        return arguments.exitStatus;
    }
    const long frames = arguments.frames; // 0: run until closed

    // Static: in a browser the animation outlives main (below).
    static tovi::Display display("tovi float animation", width, height, tovi::OutputWindowed, tovi::ModeFloat);
    if (!display.isOpen()) {
        std::fprintf(stderr, "example_float_animation: the display cannot be opened (no desktop?)\n");
        return 1;
    }

    static Animation animation(display, frames);
#if defined(__EMSCRIPTEN__)
    // A browser cannot wait in a loop: it calls one frame per screen refresh
    // instead, and main returns to it at once.
    emscripten_set_main_loop_arg(
        [](void* running) {
            if (!static_cast<Animation*>(running)->showFrame()) {
                emscripten_cancel_main_loop();
            }
        },
        &animation, 0, true);
#else
    while (animation.showFrame()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
#endif
    return 0;
}

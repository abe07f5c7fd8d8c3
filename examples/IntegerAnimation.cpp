// An integer-pixel animation: a scrolling XOR texture in 32-bit tovi::IntPixel
// words (blue in bits 0-7, green 8-15, red 16-23). The window's system menu
// (Alt+Space) zooms it to 2, 4 or 8 times its size.
//
//   example_integer_animation [--frames N]    Escape or the close button ends it
#include "FrameCountArgument.h"

#include <tovi/Display.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int width = 320;
constexpr int height = 240;

tovi::IntPixel rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return (red & 0xFFu) << 16 | (green & 0xFFu) << 8 | (blue & 0xFFu);
}

void drawTexture(std::vector<tovi::IntPixel>& frame, std::uint32_t step)
{
    for (std::uint32_t y = 0; y < height; ++y) {
        tovi::IntPixel* pixels = &frame[y * width];
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t u = x + step;
            const std::uint32_t v = y + step / 2;
            const std::uint32_t pattern = (u ^ v) & 0xFFu;
            pixels[x] = rgb(pattern, (u * 2) ^ (v / 2), 255 - pattern / 2);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const example::FrameCountArgument arguments =
        example::readFrameCountArgument(argc, argv, "example_integer_animation",
                                        "A scrolling XOR texture in integer pixels.");
    if (!arguments.run) {
        return arguments.exitStatus;
    }
    const long frames = arguments.frames; // 0: run until closed

    // ModeInteger: the display prefers an integer back buffer for these frames.
    tovi::Display display("tovi integer animation", width, height, tovi::OutputWindowed, tovi::ModeInteger);
    if (!display.isOpen()) {
        std::fprintf(stderr, "example_integer_animation: the display cannot be opened (no desktop?)\n");
        return 1;
    }

    std::vector<tovi::IntPixel> frame(static_cast<std::size_t>(width) * height);
    for (long shown = 0; display.isOpen() && (frames == 0 || shown < frames); ++shown) {
        drawTexture(frame, static_cast<std::uint32_t>(shown));
        display.update(frame.data());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

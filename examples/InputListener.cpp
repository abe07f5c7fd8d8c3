// A DisplayListener: every held key lights its cell in a 16 x 16 grid of key
// codes (code = row * 16 + column), the mouse draws a cross tinted by its
// buttons, and events are printed as they arrive. F switches between windowed
// and fullscreen; Alt+Enter does the same inside the library.
//
//   example_input_listener [--frames N]    Escape or the close button ends it
#include "FrameCountArgument.h"

#include <tovi/Display.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int width = 320, height = 240;

// Events arrive inside update(); the listener only records them, because it
// must not open, close or update the display from inside an event.
class InputState final : public tovi::DisplayListener {
public:
    bool held[256] = {};
    tovi::Mouse mouse{false, false, false, -1.0f, -1.0f};
    bool switchWanted = false;

    void onKeyDown(tovi::DisplayInterface*, int key) override { setKey("down", key, true); }
    void onKeyUp(tovi::DisplayInterface*, int key) override { setKey("up", key, false); }
    void onMouseButtonDown(tovi::DisplayInterface*, tovi::Mouse m) override { report("down", m); }
    void onMouseButtonUp(tovi::DisplayInterface*, tovi::Mouse m) override { report("up", m); }
    void onMouseMove(tovi::DisplayInterface*, tovi::Mouse m) override { mouse = m; }
    void onActivate(tovi::DisplayInterface*, bool active) override { std::printf("active %d\n", active); }
    void setKey(const char* what, int key, bool down)
    {
        std::printf("key %s %d\n", what, key);
        held[key & 0xFF] = down;
        switchWanted = switchWanted || (down && key == 'F');
    }
    void report(const char* what, tovi::Mouse m)
    {
        mouse = m;
        std::printf("button %s at %.1f %.1f, held L%d M%d R%d\n", what, m.x, m.y, m.left, m.middle, m.right);
    }
};

void draw(std::vector<tovi::FloatPixel>& frame, const InputState& input)
{
    const int cellWidth = width / 16, cellHeight = height / 16;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int key = (y / cellHeight) * 16 + x / cellWidth;
            const bool edge = x % cellWidth == 0 || y % cellHeight == 0;
            const float level = input.held[key] ? 0.9f : (edge ? 0.25f : 0.08f);
            frame[static_cast<std::size_t>(y) * width + x] = tovi::FloatPixel{0.0f, level * 0.6f, level, level * 0.4f};
        }
    }
    // The cross: red with the left button, green with the middle, blue with the right.
    const tovi::Mouse& m = input.mouse;
    const tovi::FloatPixel cross{0.0f, m.right ? 1.0f : 0.4f, m.middle ? 1.0f : 0.4f, m.left ? 1.0f : 0.4f};
    const int mx = static_cast<int>(m.x), my = static_cast<int>(m.y);
    for (int i = 0; i < width * height; ++i) {
        if ((i / width == my && my >= 0) || (i % width == mx && mx >= 0)) {
            frame[static_cast<std::size_t>(i)] = cross;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const example::FrameCountArgument arguments =
        example::readFrameCountArgument(argc, argv, "example_input_listener",
                                        "Lights held keys in a grid of key codes and follows the mouse; F switches\n"
                                        "to fullscreen. Prints the events it hears.");
    if (!arguments.run) {
        return arguments.exitStatus;
    }
    const long frames = arguments.frames; // 0: run until closed

    InputState input;
    tovi::Display display("tovi input listener", width, height, tovi::OutputWindowed, tovi::ModeFloat);
    display.setListener(&input);
    if (!display.isOpen()) {
        std::fprintf(stderr, "example_input_listener: the display cannot be opened (no desktop?)\n");
        return 1;
    }

    std::vector<tovi::FloatPixel> frame(static_cast<std::size_t>(width) * height);
    for (long shown = 0; display.isOpen() && (frames == 0 || shown < frames); ++shown) {
        draw(frame, input);
        display.update(frame.data());
        if (input.switchWanted) {
            // Reopening with the other output keeps the listener.
            input.switchWanted = false;
            const tovi::OutputMode other =
                display.output() == tovi::OutputFullscreen ? tovi::OutputWindowed : tovi::OutputFullscreen;
            display.open(display.title(), width, height, other, tovi::ModeFloat);
        }
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

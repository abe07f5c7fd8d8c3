// A 400 x 300 display on the real desktop (the SDL2 host) that shows a frame
// in which every pixel names its own position, for checking on the screen
// where each frame pixel lands: red = x mod 256, green = y mod 256, blue =
// 128 + x / 256 + 2 * (y / 256).
#include "display/Display.h"
#include "display/PixelTypes.h"
#include "sdl2/SdlHost.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Exits with 0 on help or a normal end, 2 on wrong arguments and 1 if the display does not open.
int main(int argc, char** argv)
{
    const auto usage = [] {
        std::printf("usage: presentation_probe surface|renderer windowed|zoom2|fullscreen\n"
                    "Shows a 400 x 300 frame whose pixels name their positions in a window titled\n"
                    "\"tovi-present\", presented the given way; prints \"ready\" once it shows and ends\n"
                    "on Escape, when closed, or after 60 seconds.\n");
    };
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        usage();
        return 0;
    }
    // Any count of arguments other than two leaves `path` empty, which leads to the usage text and
    // status 2.
    const std::string path = argc == 3 ? argv[1] : "";
    const std::string output = argc == 3 ? argv[2] : "";
    if ((path != "surface" && path != "renderer") ||
        (output != "windowed" && output != "zoom2" && output != "fullscreen")) {
        usage();
        return 2;
    }
    auto& host = static_cast<sdlhost::SdlHost&>(desktop::linkedHost());
    host.choosePresentation(path == "surface" ? sdlhost::Presentation::WindowSurface
                                              : sdlhost::Presentation::Renderer);
    std::vector<tovi::FloatPixel> frame(400 * 300);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            // Pixel (300, 260) gets red 44, green 4 and blue 128 + 1 + 2 = 131; the test decodes x
            // = 44 + 256 * (3 & 1) = 300 and y = 4 + 256 * (3 >> 1) = 260.
            frame[y * 400 + x] = tovi::FloatPixel{0.0f, float(128 + x / 256 + 2 * (y / 256)) / 255.0f,
                                                  float(y % 256) / 255.0f, float(x % 256) / 255.0f};
        }
    }
    tovi::Display display("tovi-present", 400, 300,
                          output == "fullscreen" ? tovi::OutputFullscreen : tovi::OutputWindowed, tovi::ModeFloat);
    if (!display.isOpen()) {
        std::fprintf(stderr, "presentation_probe: the display did not open\n");
        return 1;
    }
    display.update(frame.data());
    const std::vector<HWND> windows = desktop::Desktop::instance().windows();
    // The zoom command is posted only when exactly one window is listed.
    if (output == "zoom2" && windows.size() == 1) {
        PostMessageA(windows.front(), WM_SYSCOMMAND, 3, 0);  // "2x Zoom"
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool announced = false;
    while (display.isOpen() && std::chrono::steady_clock::now() < end) {
        display.update(frame.data());
        if (!announced) {
            // Printed once, after the first update in the loop; "other presentation" means the
            // window was not presented the way chosen above, and the test expects "ready".
            const bool asked = windows.size() == 1 && host.presentationOf(windows.front()) ==
                                   (path == "surface" ? sdlhost::Presentation::WindowSurface
                                                      : sdlhost::Presentation::Renderer);
            std::printf(asked ? "ready\n" : "other presentation\n");
            // Flushed so that a parent reading the output sees the line while the probe still
            // runs.
            std::fflush(stdout);
            announced = true;
        }
        // About fifty updates a second until the display closes or sixty seconds pass.
        Sleep(20);
    }
    return 0;
}

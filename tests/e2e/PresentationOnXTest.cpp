#include "tests/e2e/Process.h"
#include "tests/e2e/XServerSuite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <tuple>
#include <thread>

// Where every frame pixel lands on a real X server, for both ways the SDL2
// host presents (its own stretch into the window surface, and SDL's
// accelerated renderer, here OpenGL on the software rasteriser): windowed at
// 1x and 2x zoom and the fullscreen letterbox. Destination pixel (i, j) of
// the picture shows frame pixel (i * 400 / width, j * 300 / height), and the
// rest of the window is black.
namespace {

using namespace std::chrono_literals;

constexpr int screenWidth = 1024;
constexpr int screenHeight = 768;

class PresentationOnX
    : public e2e::XServerSuite<screenWidth, screenHeight,
                               ::testing::TestWithParam<std::tuple<std::string, std::string>>> {};

TEST_P(PresentationOnX, EveryPixelShowsItsNearestFramePixel)
{
    if (server == nullptr) {
        GTEST_SKIP() << "Xvfb, xdotool, xwininfo or ImageMagick's import is not installed";
    }
    ASSERT_TRUE(server->ready());
    const auto& [path, mode] = GetParam();
    e2e::XTools tools(server->display());
    e2e::Process probe({TOVI_PRESENTATION_PROBE, path, mode},
                       {{"DISPLAY", server->display()}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""},
                        {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
    const std::vector<std::string> found = tools.windows("tovi-present", 30.0);
    ASSERT_EQ(found.size(), 1u);
    const int zoom = mode == "zoom2" ? 2 : 1;
    const bool fullscreen = mode == "fullscreen";
    // The SDL window: the client area when windowed, the whole bordered popup in fullscreen.
    const int areaWidth = fullscreen ? screenWidth : 400 * zoom;
    const int areaHeight = fullscreen ? screenHeight : 300 * zoom;
    e2e::Geometry g;
    for (int tries = 0; tries < 300 && !(g.viewable && g.width == areaWidth && g.height == areaHeight); ++tries) {
        std::this_thread::sleep_for(50ms);
        g = tools.geometry(found.front());
    }
    ASSERT_EQ(g.width, areaWidth);
    ASSERT_EQ(g.height, areaHeight);
    int clientX = g.x;
    int clientY = g.y;
    int width = 400 * zoom;
    int height = 300 * zoom;
    if (fullscreen) {
        const int clientWidth = screenWidth - 2;
        const int clientHeight = screenHeight - 2;
        const bool wide = clientWidth * 300 > clientHeight * 400;
        width = wide ? 400 * clientHeight / 300 : clientWidth;
        height = wide ? clientHeight : 300 * clientWidth / 400;
        clientX = 1 + (clientWidth - width) / 2;
        clientY = 1 + (clientHeight - height) / 2;
    }
    // The first frames may still be on their way under load: look again for
    // a few seconds before judging.
    int misplaced = 0;
    int lit = 0;
    std::string first;
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::this_thread::sleep_for(250ms);
        const std::optional<e2e::Screenshot> shot = tools.screenshot();
        ASSERT_TRUE(shot.has_value());
        misplaced = 0;
        lit = 0;
        first.clear();
        for (int y = g.y; y < g.y + areaHeight; ++y) {
            for (int x = g.x; x < g.x + areaWidth; ++x) {
                const unsigned char* p = shot->at(x, y);
                const int i = x - clientX;
                const int j = y - clientY;
                if (i < 0 || j < 0 || i >= width || j >= height) {
                    lit += (p[0] | p[1] | p[2]) != 0 ? 1 : 0;
                    continue;
                }
                const int fx = i * 400 / width;
                const int fy = j * 300 / height;
                const int shownX = p[0] + 256 * ((p[2] - 128) & 1);
                const int shownY = p[1] + 256 * ((p[2] - 128) >> 1);
                if (shownX != fx || shownY != fy) {
                    if (misplaced++ == 0) {
                        first = "(" + std::to_string(i) + "," + std::to_string(j) + ") shows frame pixel (" +
                                std::to_string(shownX) + "," + std::to_string(shownY) + "), not (" + std::to_string(fx) +
                                "," + std::to_string(fy) + ")";
                    }
                }
            }
        }
        if (misplaced == 0 && lit == 0) {
            break;
        }
    }
    EXPECT_EQ(misplaced, 0) << "first: " << first;
    EXPECT_EQ(lit, 0) << "pixels around the picture that are not black";
    tools.key(found.front(), "Escape");
    ASSERT_TRUE(probe.wait(5s).has_value());
    EXPECT_EQ(probe.output(), "ready\n");
}

INSTANTIATE_TEST_SUITE_P(BothWays, PresentationOnX,
                         ::testing::Combine(::testing::Values(std::string("surface"), std::string("renderer")),
                                            ::testing::Values(std::string("windowed"), std::string("zoom2"),
                                                              std::string("fullscreen"))),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param); });

}  // namespace

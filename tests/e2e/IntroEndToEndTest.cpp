#include "tests/e2e/CapturedFrames.h"
#include "tests/e2e/Process.h"
#include "tests/e2e/XServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

// Both programs, started from the build folder on a virtual X server and
// driven with the standard X tools as a user would: the window, the picture,
// Alt+Enter, Escape and the window manager's close request.
namespace {

using namespace std::chrono_literals;
using e2e::Geometry;
using e2e::Process;

constexpr int screenWidth = 1024;
constexpr int screenHeight = 768;

std::map<std::string, std::string> withDisplay(const std::string& display)
{
    // Nothing may steer the programs elsewhere than the display under test.
    // (In a sanitizer build the leaks of the system libraries SDL loads are
    // suppressed through LSAN_OPTIONS, which the tests' environment gives.)
    return {{"DISPLAY", display}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}};
}

std::unique_ptr<Process> startProgram(const std::string& name, const std::map<std::string, std::string>& environment)
{
    return std::make_unique<Process>(std::vector<std::string>{std::string(TOVI_BIN_DIR) + "/" + name}, environment,
                                     TOVI_BIN_DIR);
}

class IntroOnX : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (e2e::XServer::available()) {
            server = new e2e::XServer(screenWidth, screenHeight);
        }
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
        delete frames;
        frames = nullptr;
    }
    void SetUp() override
    {
        if (server == nullptr) {
            GTEST_SKIP() << "Xvfb, xdotool, xwininfo or ImageMagick's import is not installed; "
                            "install xvfb xdotool x11-utils imagemagick to run the end-to-end tests";
        }
        ASSERT_TRUE(server->ready()) << "Xvfb did not start on " << server->display();
        tools = std::make_unique<e2e::XTools>(server->display());
    }

    // Starts a program and waits for its one window.
    std::string launch(const std::string& name)
    {
        program = startProgram(name, withDisplay(server->display()));
        const std::vector<std::string> found = tools->windows("tovi", 30.0);
        if (found.size() != 1) {
            ADD_FAILURE() << name << " shows " << found.size() << " windows titled tovi; output: " << program->output();
            return "";
        }
        return found.front();
    }

    // Waits until the window's geometry satisfies `wanted`.
    template <typename Wanted>
    Geometry waitFor(const std::string& window, Wanted wanted)
    {
        Geometry g;
        const auto end = std::chrono::steady_clock::now() + 5s;
        do {
            g = tools->geometry(window);
            if (wanted(g)) {
                break;
            }
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < end);
        return g;
    }

    static bool coversTheScreen(const Geometry& g)
    {
        return g.viewable && g.x == 0 && g.y == 0 && g.width == screenWidth && g.height == screenHeight;
    }
    static bool isTheWindowedClientArea(const Geometry& g)
    {
        return g.viewable && g.width == 400 && g.height == 300;
    }

    void expectEndsWithStatus0()
    {
        const std::optional<int> status = program->wait(3s);
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        EXPECT_EQ(*status, 0);
    }

    // The captured frame that `shows` finds on the screen, searching the
    // frames a program can have reached in the few seconds a test runs.
    std::optional<int> capturedFrameShown(const std::function<bool(const e2e::RgbFrame&)>& shows)
    {
        if (frames == nullptr) {
            frames = new e2e::CapturedFrames(std::string(TOVI_BIN_DIR) + "/intro_capture");
        }
        const std::optional<int> found = frames->find(shows, 900);
        EXPECT_EQ(frames->error(), "");
        return found;
    }

    static e2e::XServer* server;
    static e2e::CapturedFrames* frames;
    std::unique_ptr<e2e::XTools> tools;
    std::unique_ptr<Process> program;
};

e2e::XServer* IntroOnX::server = nullptr;
e2e::CapturedFrames* IntroOnX::frames = nullptr;

// Every pixel of the client area, as the X server holds it, is the pixel of a
// frame that intro_capture writes: at 1x one for one, and at 2x zoom (chosen
// from the system menu) each frame pixel a 2 x 2 block.
TEST_F(IntroOnX, WindowedPictureIsACapturedFrameAtOneAndTwoTimesZoom)
{
    const std::string window = launch("intro_windowed");
    ASSERT_FALSE(window.empty());
    for (const int zoom : {1, 2}) {
        SCOPED_TRACE(testing::Message() << zoom << "x zoom");
        if (zoom == 2) {
            // The last item of the menu is "Fullscreen"; the one before it, "2x Zoom".
            tools->key(window, "alt+space Up Up Return");
        }
        const Geometry g = waitFor(window, [zoom](const Geometry& w) {
            return w.viewable && w.width == 400 * zoom && w.height == 300 * zoom;
        });
        ASSERT_EQ(g.width, 400 * zoom);
        ASSERT_EQ(g.height, 300 * zoom);
        std::this_thread::sleep_for(300ms);  // a few frames after the menu closed
        // A shot may catch the server between two parts of one frame on a
        // loaded machine; a wrong mapping shows in every shot, so a few
        // shots tell the two apart.
        std::optional<e2e::Screenshot> shot;
        int uneven = 0;
        for (int attempt = 0; attempt < 5; ++attempt) {
            shot = tools->screenshot();
            ASSERT_TRUE(shot.has_value());
            uneven = 0;
            for (int y = 0; y < g.height; ++y) {
                for (int x = 0; x < g.width; ++x) {
                    uneven += std::memcmp(shot->at(g.x + x, g.y + y),
                                          shot->at(g.x + x / zoom * zoom, g.y + y / zoom * zoom), 3) != 0 ? 1 : 0;
                }
            }
            if (uneven == 0) {
                break;
            }
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_EQ(uneven, 0) << "pixels that differ from the top-left pixel of their " << zoom << " x " << zoom
                             << " block, in each of five shots";
        const std::optional<int> frame = capturedFrameShown([&](const e2e::RgbFrame& f) {
            for (int y = 0; y < f.height; ++y) {
                for (int x = 0; x < f.width; ++x) {
                    if (std::memcmp(f.at(x, y), shot->at(g.x + x * zoom, g.y + y * zoom), 3) != 0) {
                        return false;
                    }
                }
            }
            return true;
        });
        EXPECT_TRUE(frame.has_value()) << "the window shows none of the first 900 captured frames";
    }
    tools->key(window, "Escape");
    expectEndsWithStatus0();
}

// Fullscreen, the frame keeps its aspect ratio in the largest rectangle that
// fits the client area, centred, black around it; screen pixel (i, j) of that
// rectangle shows frame pixel (i * 400 / fitWidth, j * 300 / fitHeight).
TEST_F(IntroOnX, FullscreenLetterboxShowsACapturedFrameByNearestPixels)
{
    const std::string window = launch("intro_fullscreen");
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(coversTheScreen(waitFor(window, coversTheScreen)));
    std::this_thread::sleep_for(300ms);
    const std::optional<e2e::Screenshot> shot = tools->screenshot();
    ASSERT_TRUE(shot.has_value());
    // The popup's one-pixel border frames the client area.
    const int clientWidth = screenWidth - 2;
    const int clientHeight = screenHeight - 2;
    const bool wide = clientWidth * 300 > clientHeight * 400;
    const int fitWidth = wide ? 400 * clientHeight / 300 : clientWidth;
    const int fitHeight = wide ? clientHeight : 300 * clientWidth / 400;
    const int left = 1 + (clientWidth - fitWidth) / 2;
    const int top = 1 + (clientHeight - fitHeight) / 2;
    int lit = 0;
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            const bool picture = x >= left && x < left + fitWidth && y >= top && y < top + fitHeight;
            const unsigned char* p = shot->at(x, y);
            lit += !picture && (p[0] | p[1] | p[2]) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(lit, 0) << "pixels around the picture that are not black";
    const std::optional<int> frame = capturedFrameShown([&](const e2e::RgbFrame& f) {
        for (int j = 0; j < fitHeight; ++j) {
            for (int i = 0; i < fitWidth; ++i) {
                if (std::memcmp(f.at(i * 400 / fitWidth, j * 300 / fitHeight), shot->at(left + i, top + j), 3) != 0) {
                    return false;
                }
            }
        }
        return true;
    });
    EXPECT_TRUE(frame.has_value()) << "the screen shows none of the first 900 captured frames";
    tools->key(window, "Escape");
    expectEndsWithStatus0();
}

TEST_F(IntroOnX, WindowedShowsTheIntroCentredTogglesFullscreenAndEndsOnEscape)
{
    const std::string window = launch("intro_windowed");
    ASSERT_FALSE(window.empty());
    const Geometry g = waitFor(window, isTheWindowedClientArea);
    ASSERT_TRUE(isTheWindowedClientArea(g)) << g.width << "x" << g.height;
    // The whole window is centred; the caption makes the client area sit a
    // little lower than the middle.
    EXPECT_EQ(g.x + g.width / 2, screenWidth / 2);
    EXPECT_NEAR(g.y + g.height / 2, screenHeight / 2, 24);

    // The text scrolls in over the first second or so; a busy machine may
    // take longer to get there, so look again for a few seconds.
    int warm = 0;
    int specks = 0;
    for (int attempt = 0; attempt < 10 && (warm <= 50 || specks <= 50); ++attempt) {
        std::this_thread::sleep_for(attempt == 0 ? 1000ms : 500ms);
        const std::optional<e2e::Screenshot> shot = tools->screenshot();
        ASSERT_TRUE(shot.has_value());
        warm = 0;
        specks = 0;
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                const unsigned char* p = shot->at(g.x + x, g.y + y);
                if (y < g.height / 3 && p[0] > 150 && p[0] > p[2] + 60) {
                    ++warm;
                }
                if (y >= g.height / 3 && (p[0] | p[1] | p[2]) != 0) {
                    ++specks;
                }
            }
        }
    }
    EXPECT_GT(warm, 50) << "no scroller text in the top third";
    EXPECT_GT(specks, 50) << "no background specks";
    if (const char* file = std::getenv("TOVI_E2E_SCREENSHOT")) {
        EXPECT_TRUE(tools->screenshotTo(file, g));
    }

    tools->altEnter(window);
    const Geometry full = waitFor(window, coversTheScreen);
    EXPECT_TRUE(coversTheScreen(full)) << full.x << "," << full.y << " " << full.width << "x" << full.height;
    // Back in the windowed layout: the window it started as, as a fullscreen
    // display mode of 400 x 300 leaves it on Windows, centred again.
    tools->altEnter(window);
    const auto asAtStart = [&g](const Geometry& now) {
        return isTheWindowedClientArea(now) && now.x == g.x && now.y == g.y;
    };
    const Geometry back = waitFor(window, asAtStart);
    EXPECT_TRUE(asAtStart(back)) << back.x << "," << back.y << " " << back.width << "x" << back.height << ", wanted "
                                 << g.x << "," << g.y << " 400x300";

    tools->key(window, "Escape");
    expectEndsWithStatus0();
}

TEST_F(IntroOnX, TheWindowsCloseRequestEndsTheProgram)
{
    const std::string window = launch("intro_windowed");
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(isTheWindowedClientArea(waitFor(window, isTheWindowedClientArea)));
    int code = -1;
    e2e::run({TOVI_CLOSE_REQUEST, window}, {{"DISPLAY", server->display()}}, &code);
    ASSERT_EQ(code, 0);
    expectEndsWithStatus0();
}

TEST_F(IntroOnX, FullscreenCoversTheScreenAndEndsOnEscape)
{
    const std::string window = launch("intro_fullscreen");
    ASSERT_FALSE(window.empty());
    const Geometry g = waitFor(window, coversTheScreen);
    EXPECT_TRUE(coversTheScreen(g)) << g.x << "," << g.y << " " << g.width << "x" << g.height;
    tools->key(window, "Escape");
    expectEndsWithStatus0();
}

TEST(IntroWithoutX, WindowedReportsThatTheDisplayCannotBeOpened)
{
    auto environment = withDisplay("");
    std::unique_ptr<Process> program = startProgram("intro_windowed", environment);
    const std::optional<int> status = program->wait(10s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(program->output(), "Error opening display.\n");
}

} // namespace

#include "tests/e2e/Process.h"
#include "tests/e2e/XServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <thread>

// The windowed program on a Wayland desktop: weston, on its X11 backend
// inside a virtual X screen, so that keys typed on that screen reach weston's
// seat and a screenshot of it shows weston's output. Two ways in: as a native
// Wayland client (no DISPLAY, as in a Wayland session without X), and as an X
// client of weston's XWayland. Each case does what a user does and ends with
// Escape, which must give status 0 and nothing printed.
namespace {

using namespace std::chrono_literals;
using e2e::Process;
using e2e::Screenshot;

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;
// 400 x 300 fitted to the screen's height: black bars left and right.
constexpr int letterboxLeft = (screenWidth - screenHeight * 4 / 3) / 2;
// The drawn system menu's face.
constexpr unsigned char menuFace[3] = {212, 208, 200};

// The part of the screen whose pixels change: where a live picture is.
struct Area {
    int left = screenWidth;
    int top = screenHeight;
    int right = 0;
    int bottom = 0;
    int width() const { return std::max(0, right - left); }
    int height() const { return std::max(0, bottom - top); }
    void add(int x, int y)
    {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
};

std::ostream& operator<<(std::ostream& out, const Area& a)
{
    return out << a.width() << "x" << a.height() << " at " << a.left << "," << a.top;
}

class WaylandDesktop : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite()
    {
        int code = -1;
        e2e::run({"sh", "-c", "command -v weston && command -v Xwayland"}, {}, &code);
        if (!e2e::XServer::available() || code != 0) {
            skipReason = "Xvfb, xdotool, ImageMagick's import, weston or Xwayland is not installed; install xvfb "
                         "xdotool x11-utils imagemagick weston xwayland to run the Wayland tests";
            return;
        }
        server = std::make_unique<e2e::XServer>(screenWidth, screenHeight);
        if (!server->ready()) {
            return;
        }
        // A runtime folder of the test's own, as a session has: weston's
        // socket, its log and XWayland's display are found there.
        std::string folder = (std::filesystem::temp_directory_path() / "tovi-wayland-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) {
            return;
        }
        runtimeDir = folder;
        const std::string log = runtimeDir + "/weston.log";
        // No panel: its clock would count as a moving picture.
        const std::string config = runtimeDir + "/weston.ini";
        std::ofstream(config) << "[shell]\npanel-position=none\nlocking=false\n";
        // What weston and its XWayland say is none of the test's business.
        compositor = std::make_unique<Process>(
            std::vector<std::string>{"sh", "-c",
                                     "exec weston --backend=x11-backend.so --width=" + std::to_string(screenWidth) +
                                         " --height=" + std::to_string(screenHeight) +
                                         " --use-pixman --xwayland --idle-time=0 --socket=tovi-test --config=" +
                                         config + " --log=" + log + " 2>/dev/null"},
            std::map<std::string, std::string>{{"DISPLAY", server->display()},
                                               {"XDG_RUNTIME_DIR", runtimeDir},
                                               {"WAYLAND_DISPLAY", ""},
                                               {"WAYLAND_SOCKET", ""}});
        // Ready once its socket is there and its XWayland listens.
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < end && compositor->running()) {
            std::ifstream in(log);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string mark = "xserver listening on display ";
            const std::size_t at = text.find(mark);
            if (at != std::string::npos && std::filesystem::exists(runtimeDir + "/tovi-test")) {
                std::istringstream(text.substr(at + mark.size())) >> xwaylandDisplay;
                break;
            }
            std::this_thread::sleep_for(100ms);
        }
    }
    static void TearDownTestSuite()
    {
        compositor.reset();
        server.reset();
        if (!runtimeDir.empty()) {
            std::filesystem::remove_all(runtimeDir);
        }
    }
    void SetUp() override
    {
        if (!skipReason.empty()) {
            GTEST_SKIP() << skipReason;
        }
        ASSERT_TRUE(server != nullptr && server->ready()) << "Xvfb did not start";
        ASSERT_FALSE(xwaylandDisplay.empty()) << "weston did not start";
        tools = std::make_unique<e2e::XTools>(server->display());
    }
    void TearDown() override
    {
        // A case that failed half-way leaves its program running.
        if (program != nullptr) {
            program->stop();
        }
    }

    std::map<std::string, std::string> environment() const
    {
        std::map<std::string, std::string> variables{{"XDG_RUNTIME_DIR", runtimeDir},
                                                     {"SDL_VIDEODRIVER", ""},
                                                     {"SDL_AUDIODRIVER", "dummy"},
                                                     {"WAYLAND_SOCKET", ""},
                                                     {"ASAN_OPTIONS", e2e::asanOptionsWithoutLeakCheck()}};
        if (std::string(GetParam()) == "native") {
            // A Wayland session without X: SDL finds the compositor itself.
            variables["DISPLAY"] = "";
            variables["WAYLAND_DISPLAY"] = "tovi-test";
        } else {
            variables["DISPLAY"] = xwaylandDisplay;
            variables["WAYLAND_DISPLAY"] = "";
        }
        return variables;
    }

    Screenshot shot()
    {
        std::optional<Screenshot> s = tools->screenshot();
        if (!s || s->width != screenWidth || s->height != screenHeight) {
            ADD_FAILURE() << "no screenshot of the screen";
            return Screenshot{screenWidth, screenHeight,
                              std::vector<unsigned char>(static_cast<std::size_t>(screenWidth) * screenHeight * 3)};
        }
        return *s;
    }

    // Where the picture moves: the pixels that differ over a few looks.
    Area liveArea()
    {
        Area area;
        Screenshot before = shot();
        for (int look = 0; look < 4; ++look) {
            std::this_thread::sleep_for(250ms);
            Screenshot after = shot();
            for (int y = 0; y < screenHeight; ++y) {
                for (int x = 0; x < screenWidth; ++x) {
                    if (!std::equal(before.at(x, y), before.at(x, y) + 3, after.at(x, y))) {
                        area.add(x, y);
                    }
                }
            }
            before = std::move(after);
        }
        return area;
    }

    // Waits until the live picture satisfies `wanted`, and returns it.
    template <typename Wanted>
    Area waitForPicture(Wanted wanted, std::chrono::seconds patience = 15s)
    {
        Area area;
        const auto end = std::chrono::steady_clock::now() + patience;
        do {
            area = liveArea();
            if (wanted(area)) {
                break;
            }
        } while (std::chrono::steady_clock::now() < end);
        return area;
    }

    void expectWindowed(const char* when)
    {
        // The whole picture changes from look to look (new specks everywhere):
        // the window shows it at exactly 400 x 300. weston places windows
        // itself; an XWayland window comes back from fullscreen 32 pixels up
        // and left of where it was, so part of it may lie off the screen:
        // there its X geometry tells the size.
        const bool native = std::string(GetParam()) == "native";
        const auto shown = [native](const Area& a) {
            return native ? a.width() > 390 && a.width() <= 400 && a.height() > 290 && a.height() <= 300
                          : a.width() >= 200 && a.width() <= 400 && a.height() >= 150 && a.height() <= 300;
        };
        const Area area = waitForPicture(shown);
        EXPECT_TRUE(shown(area)) << when << ": the live picture is " << area << ", wanted 400x300";
        picture = area;
        if (!native) {
            e2e::XTools inner(xwaylandDisplay);
            const std::vector<std::string> found = inner.windows("tovi", 5.0);
            ASSERT_EQ(found.size(), 1u) << when;
            const e2e::Geometry g = inner.geometry(found.front());
            EXPECT_TRUE(g.width == 400 && g.height == 300)
                << when << ": the client area is " << g.width << "x" << g.height << ", wanted 400x300";
        }
    }

    void expectLetterboxed(const char* when)
    {
        const auto filled = [](const Area& a) {
            return a.left >= letterboxLeft && a.right <= screenWidth - letterboxLeft &&
                   a.width() > screenWidth - 2 * letterboxLeft - 20 && a.height() > screenHeight - 20;
        };
        const Area area = waitForPicture(filled);
        EXPECT_TRUE(filled(area)) << when << ": the live picture is " << area << ", wanted "
                                  << screenWidth - 2 * letterboxLeft << "x" << screenHeight << " at " << letterboxLeft
                                  << ",0";
        // The bars are black, and nothing of the desktop shows.
        const Screenshot s = shot();
        int lit = 0;
        for (int y = 0; y < screenHeight; y += 3) {
            for (int x = 0; x < letterboxLeft; x += 3) {
                for (const int column : {x, screenWidth - 1 - x}) {
                    const unsigned char* p = s.at(column, y);
                    lit += p[0] != 0 || p[1] != 0 || p[2] != 0 ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(lit, 0) << when << ": the bars beside the picture are not black";
    }

    // Keys typed on the outer screen, which weston's seat hands to the
    // window it has focused: xdotool names, space-separated.
    void keys(const std::string& sequence)
    {
        std::vector<std::string> argv{"xdotool", "key", "--delay", "100"};
        std::istringstream names(sequence);
        for (std::string name; names >> name;) {
            argv.push_back(name);
        }
        e2e::run(argv, {{"DISPLAY", server->display()}});
    }
    void altEnter()
    {
        const std::map<std::string, std::string> outer{{"DISPLAY", server->display()}};
        e2e::run({"xdotool", "keydown", "alt"}, outer);
        std::this_thread::sleep_for(150ms);
        e2e::run({"xdotool", "key", "Return"}, outer);
        std::this_thread::sleep_for(150ms);
        e2e::run({"xdotool", "keyup", "alt"}, outer);
    }

    static inline std::string skipReason;
    static inline std::unique_ptr<e2e::XServer> server;
    static inline std::unique_ptr<Process> compositor;
    static inline std::string runtimeDir;
    static inline std::string xwaylandDisplay;

    std::unique_ptr<e2e::XTools> tools;
    std::unique_ptr<Process> program;
    Area picture;
};

TEST_P(WaylandDesktop, ShowsOpensTheMenuTogglesAndEnds)
{
    // The pointer rests in a corner, out of the picture's way.
    e2e::run({"xdotool", "mousemove", std::to_string(screenWidth - 1), std::to_string(screenHeight - 1)},
             {{"DISPLAY", server->display()}});
    program = std::make_unique<Process>(std::vector<std::string>{std::string(TOVI_BIN_DIR) + "/intro_windowed"},
                                        environment(), TOVI_BIN_DIR, e2e::StandardError::Kept);
    expectWindowed("at start");
    // The menu is drawn over the picture, from its top left corner; Escape
    // closes it.
    keys("shift+F10");
    int face = 0;
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (face < 3000 && std::chrono::steady_clock::now() < end) {
        const Screenshot s = shot();
        face = 0;
        for (int y = picture.top; y < picture.bottom; ++y) {
            for (int x = picture.left; x < picture.right; ++x) {
                face += std::equal(menuFace, menuFace + 3, s.at(x, y)) ? 1 : 0;
            }
        }
    }
    EXPECT_GE(face, 3000) << "Shift+F10 drew no menu over the picture at " << picture;
    keys("Escape");
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(program->running()) << "the program ended while its menu was open";
    for (int round = 1; round <= 4; ++round) {
        const std::string when = "round " + std::to_string(round);
        altEnter();
        expectLetterboxed((when + ", fullscreen").c_str());
        altEnter();
        expectWindowed((when + ", windowed again").c_str());
    }
    keys("Escape");
    const std::optional<int> status = program->wait(10s);
    ASSERT_TRUE(status.has_value()) << "the program did not end on Escape";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(program->output(), "");
    EXPECT_EQ(program->errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Ways, WaylandDesktop, ::testing::Values("native", "xwayland"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace

#include "tests/e2e/Process.h"
#include "tests/e2e/XServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <thread>

// Both programs under one window manager (TOVI_WINDOW_MANAGER: a Debian
// window manager's program, or "none" for a bare screen) on a 1920 x 1080
// virtual screen, driven with the standard X tools as a user would. One table
// of cases; each starts a program, does what a user does and ends it with
// Escape, which must give status 0.
namespace {

using namespace std::chrono_literals;
using e2e::Geometry;
using e2e::Process;

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;
const std::string windowManager = TOVI_WINDOW_MANAGER;
const bool bareScreen = windowManager == "none";

// Where the 400 x 300 client area of the centred window lies: the whole
// window (a 4-pixel sizing frame and a 20-pixel caption around the client
// area) is centred on the screen, whatever frame the window manager draws.
constexpr int centredX = (screenWidth - 408) / 2 + 4;
constexpr int centredY = (screenHeight - 328) / 2 + 24;

std::map<std::string, std::string> withDisplay(const std::string& display)
{
    return {{"DISPLAY", display},
            {"WAYLAND_DISPLAY", ""},
            {"SDL_VIDEODRIVER", ""},
            {"SDL_AUDIODRIVER", "dummy"},
            {"ASAN_OPTIONS", e2e::asanOptionsWithoutLeakCheck()}};
}

bool near(int actual, int wanted)
{
    return actual >= wanted - 1 && actual <= wanted + 1;
}

std::string describe(const Geometry& g)
{
    return std::to_string(g.x) + "," + std::to_string(g.y) + " " + std::to_string(g.width) + "x" +
           std::to_string(g.height) + (g.viewable ? "" : " (not viewable)");
}

class Session;
struct Case {
    const char* name;
    const char* program;
    std::function<void(Session&)> run;
};

// Rows of the system menu below "Move", the first item offered in a
// normal window: Size, Minimize, Maximize, Close, Original Size, 2x Zoom.
constexpr int minimizeRow = 2;
constexpr int originalSizeRow = 5;
constexpr int doubleZoomRow = 6;
constexpr int lastRow = -1;

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// One program on the shared screen, and what a user does with it.
class Session {
public:
    Session(e2e::XServer& server, const char* program) : tools(server.display())
    {
        process = std::make_unique<Process>(std::vector<std::string>{std::string(TOVI_BIN_DIR) + "/" + program},
                                            withDisplay(server.display()), TOVI_BIN_DIR);
        const std::vector<std::string> found = tools.windows("tovi", 10.0);
        if (found.size() == 1) {
            window = found.front();
        } else {
            ADD_FAILURE() << program << " shows " << found.size() << " windows titled tovi";
        }
    }
    ~Session()
    {
        // A case that failed half-way leaves its program running.
        process->stop();
    }

    bool ready() const { return !window.empty(); }

    // Waits until the client area's geometry satisfies `wanted`.
    Geometry waitFor(const std::function<bool(const Geometry&)>& wanted, std::chrono::milliseconds patience = 8s)
    {
        Geometry g;
        const auto end = std::chrono::steady_clock::now() + patience;
        do {
            g = tools.geometry(window);
            if (wanted(g)) {
                break;
            }
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < end);
        return g;
    }

    void expectClientArea(int x, int y, int width, int height, const char* when)
    {
        const Geometry g = waitFor([&](const Geometry& c) {
            return c.viewable && near(c.x, x) && near(c.y, y) && c.width == width && c.height == height;
        });
        EXPECT_TRUE(g.viewable && near(g.x, x) && near(g.y, y) && g.width == width && g.height == height)
            << when << ": client area " << describe(g) << ", wanted " << x << "," << y << " " << width << "x"
            << height << " (within 1 pixel)";
    }

    // The geometry once it has stopped changing for a second.
    Geometry settled()
    {
        Geometry last = tools.geometry(window);
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(1s);
            const Geometry now = tools.geometry(window);
            if (now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height &&
                now.viewable == last.viewable) {
                break;
            }
            last = now;
        }
        return last;
    }

    // Back in a window (as large as the screen was, or as the window manager
    // lets it be): "Original Size", offered only in a window, makes the
    // client area 400 x 300 around the centre of the whole window where it
    // really is, which the program must therefore know.
    void expectOriginalSizeOffered(const char* when)
    {
        const Geometry g = settled();
        const int left = g.x - 4;
        const int top = g.y - 24;
        const int right = g.x + g.width + 4;
        const int bottom = g.y + g.height + 4;
        choose("shift+F10", originalSizeRow);
        expectClientArea((left + right) / 2 - 204 + 4, (top + bottom) / 2 - 164 + 24, 400, 300, when);
    }

    void expectFullscreen(const char* when)
    {
        expectClientArea(0, 0, screenWidth, screenHeight, when);
    }

    // Whether the window manager holds the window in its fullscreen state
    // (_NET_WM_STATE_FULLSCREEN), waiting a moment for it to become `wanted`.
    bool managerFullscreen(bool wanted)
    {
        bool held = !wanted;
        const auto end = std::chrono::steady_clock::now() + 3s;
        do {
            held = e2e::run({"xprop", "-id", window, "_NET_WM_STATE"}, {{"DISPLAY", tools.displayName()}})
                       .find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
            if (held == wanted) {
                break;
            }
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < end);
        return held;
    }

    // The window manager and the program agree on the layout the user sees:
    // fullscreen in the manager's state and on the screen, or windowed in
    // both, with the program's menu offering what a window offers.
    void expectAgreement(bool fullscreen, const char* when)
    {
        if (!bareScreen) {
            EXPECT_EQ(managerFullscreen(fullscreen), fullscreen)
                << when << ": the window manager's fullscreen state is " << (fullscreen ? "missing" : "still set");
        }
        if (fullscreen) {
            expectFullscreen(when);
        } else {
            expectOriginalSizeOffered(when);
        }
    }

    // The picture moves: two looks at the client area's middle differ.
    void expectLivePicture(const char* when)
    {
        const Geometry g = tools.geometry(window);
        const auto middle = [&](const e2e::Screenshot& shot) {
            std::vector<unsigned char> bytes;
            for (int y = g.y + g.height / 4; y < g.y + 3 * g.height / 4; y += 2) {
                for (int x = g.x + g.width / 4; x < g.x + 3 * g.width / 4; x += 2) {
                    const unsigned char* p = shot.at(x, y);
                    bytes.insert(bytes.end(), p, p + 3);
                }
            }
            return bytes;
        };
        const std::optional<e2e::Screenshot> first = tools.screenshot();
        ASSERT_TRUE(first) << when << ": no screenshot";
        const std::vector<unsigned char> a = middle(*first);
        std::vector<unsigned char> b = a;
        // A loaded machine may draw few frames a second.
        for (int look = 0; look < 8 && b == a; ++look) {
            std::this_thread::sleep_for(400ms);
            const std::optional<e2e::Screenshot> later = tools.screenshot();
            ASSERT_TRUE(later) << when << ": no screenshot";
            b = middle(*later);
        }
        std::size_t lit = 0;
        for (unsigned char c : b) {
            lit += c != 0 ? 1 : 0;
        }
        EXPECT_GT(lit, b.size() / 400) << when << ": the client area is black";
        EXPECT_NE(a, b) << when << ": the picture does not move";
    }

    // Keys typed into the window, in turn: xdotool key names, space-separated.
    void keys(const std::string& sequence)
    {
        const std::map<std::string, std::string> environment{{"DISPLAY", tools.displayName()}};
        e2e::run({"xdotool", "windowfocus", "--sync", window}, environment);
        std::vector<std::string> argv{"xdotool", "key", "--clearmodifiers"};
        std::istringstream names(sequence);
        for (std::string name; names >> name;) {
            argv.push_back(name);
        }
        e2e::run(argv, environment);
    }
    void altEnter(std::chrono::milliseconds hold)
    {
        const std::map<std::string, std::string> environment{{"DISPLAY", tools.displayName()}};
        e2e::run({"xdotool", "windowfocus", "--sync", window}, environment);
        e2e::run({"xdotool", "keydown", "alt"}, environment);
        std::this_thread::sleep_for(hold);
        e2e::run({"xdotool", "key", "Return"}, environment);
        std::this_thread::sleep_for(hold);
        e2e::run({"xdotool", "keyup", "alt"}, environment);
    }
    // Opens the drawn system menu with a menu key and chooses the item
    // `downs` rows below the first one it offers ("Move"), or the last one
    // for -1.
    void choose(const std::string& menuKey, int downs)
    {
        std::string sequence = menuKey;
        for (int i = 0; i < downs; ++i) {
            sequence += " Down";
        }
        if (downs < 0) {
            sequence += " Up";
        }
        keys(sequence);
        std::this_thread::sleep_for(300ms);
        keys("Return");
    }
    void xdotool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        e2e::run(argv, {{"DISPLAY", tools.displayName()}});
    }

    void escapeEndsWithStatus0()
    {
        keys("Escape");
        const std::optional<int> status = process->wait(5s);
        ASSERT_TRUE(status.has_value()) << "the program did not end on Escape";
        EXPECT_EQ(*status, 0) << "the program ended with status " << *status;
    }
    bool stillRunning() { return process->running(); }

    e2e::XTools tools;
    std::string window;
    std::unique_ptr<Process> process;
};

const Case cases[] = {
    {"PlacesTheClientAreaWhereTheWindowIsCentred", "intro_windowed",
     [](Session& s) {
         s.expectClientArea(centredX, centredY, 400, 300, "at start");
         s.expectLivePicture("at start");
     }},
    {"TogglesFullscreenAtAnyPace", "intro_windowed",
     [](Session& s) {
         // At a person's pace each state is looked at, by the window
         // manager and by the program; then quickly, many times over, and
         // the last state must still be right.
         for (int round = 0; round < 3; ++round) {
             s.altEnter(150ms);
             s.expectAgreement(true, ("fullscreen at a person's pace, toggle " + std::to_string(2 * round + 1)).c_str());
             s.altEnter(150ms);
             s.expectAgreement(false, ("windowed at a person's pace, toggle " + std::to_string(2 * round + 2)).c_str());
         }
         // Toggles asked for faster than a switch takes may fold into one
         // (a toggle is a request for the next frame), so which layout they
         // end in is open; either must be whole, and the program alive.
         for (int toggle = 0; toggle < 9; ++toggle) {
             s.altEnter(20ms);
             std::this_thread::sleep_for(toggle % 3 == 0 ? 700ms : 150ms);
         }
         const Geometry after = s.settled();
         ASSERT_TRUE(s.stillRunning()) << "the program ended while toggling";
         EXPECT_TRUE(after.viewable && after.width == screenWidth) << "after quick toggles: " << describe(after);
         s.expectLivePicture("after quick toggles");
     }},
    {"MenuKeysOpenTheMenuAndZoom", "intro_windowed",
     [](Session& s) {
         s.expectClientArea(centredX, centredY, 400, 300, "at start");
         s.choose("shift+F10", doubleZoomRow);
         // Zoomed around the window's centre: the window grows by 400 x 300.
         s.expectClientArea(centredX - 200, centredY - 150, 800, 600, "after 2x Zoom chosen after Shift+F10");
         s.expectLivePicture("zoomed");
         s.choose("Menu", originalSizeRow);
         s.expectClientArea(centredX, centredY, 400, 300, "after Original Size chosen after the Menu key");
     }},
    {"MinimizesAndRestores", "intro_windowed",
     [](Session& s) {
         s.expectClientArea(centredX, centredY, 400, 300, "at start");
         s.choose("shift+F10", minimizeRow);
         if (bareScreen) {
             // Nothing can iconify the window: it stays shown, and restored,
             // so its zoom items are offered again.
             std::this_thread::sleep_for(500ms);
             s.expectClientArea(centredX, centredY, 400, 300, "after Minimize with nothing to carry it out");
         } else {
             const Geometry hidden = s.waitFor([](const Geometry& g) { return !g.viewable; });
             EXPECT_FALSE(hidden.viewable) << "Minimize left the window shown";
             s.xdotool({"windowactivate", "--sync", s.window});
             s.expectClientArea(centredX, centredY, 400, 300, "restored");
         }
         s.expectLivePicture("restored");
         s.choose("shift+F10", doubleZoomRow);
         s.expectClientArea(centredX - 200, centredY - 150, 800, 600, "zoomed after the restore");
     }},
    {"AMoveBringsCenterBack", "intro_windowed",
     [](Session& s) {
         s.expectClientArea(centredX, centredY, 400, 300, "at start");
         s.settled();
         s.xdotool({"windowmove", "--sync", s.window, "300", "200"});
         const Geometry moved = s.waitFor([](const Geometry& g) { return g.x < centredX - 100; });
         ASSERT_LT(moved.x, centredX - 100) << "the window did not move: " << describe(moved);
         // "Center" is the menu's last item again.
         s.choose("shift+F10", lastRow);
         s.expectClientArea(centredX, centredY, 400, 300, "after Center");
     }},
    {"FullscreenMovedOrSizedByOthersGoesBack", "intro_fullscreen",
     [](Session& s) {
         s.expectFullscreen("at start");
         s.xdotool({"windowmove", s.window, "100", "80"});
         std::this_thread::sleep_for(500ms);
         s.expectFullscreen("after a move by another program");
         s.xdotool({"windowsize", s.window, "800", "600"});
         std::this_thread::sleep_for(500ms);
         s.expectFullscreen("after a resize by another program");
         s.expectLivePicture("fullscreen");
     }},
};

class UnderWindowManager : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite()
    {
        if (!e2e::XServer::available()) {
            skipReason = "Xvfb, xdotool, xwininfo or ImageMagick's import is not installed; install xvfb xdotool "
                         "x11-utils imagemagick to run the end-to-end tests";
            return;
        }
        int code = -1;
        if (!bareScreen) {
            e2e::run({"sh", "-c", "command -v " + windowManager}, {}, &code);
            if (code != 0) {
                skipReason = windowManager + " is not installed; install it to run these tests";
                return;
            }
        }
        server = new e2e::XServer(screenWidth, screenHeight);
        if (!server->ready() || bareScreen) {
            return;
        }
        // Its messages are none of the test's business, and the settings it
        // writes on its first start (fluxbox) go to a home of the test's own.
        std::string home = (std::filesystem::temp_directory_path() / "tovi-wm-home-XXXXXX").string();
        if (mkdtemp(home.data()) != nullptr) {
            managerHome = home;
        }
        manager = new Process({"sh", "-c", "exec " + windowManager + " 2>/dev/null"},
                              {{"DISPLAY", server->display()}, {"HOME", managerHome}});
        // Ready once it names its check window on the root window. A loaded
        // machine may take long to start it; a ready one costs no wait.
        const auto end = std::chrono::steady_clock::now() + 40s;
        while (std::chrono::steady_clock::now() < end) {
            const std::string check =
                e2e::run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, {{"DISPLAY", server->display()}});
            if (check.find("window id") != std::string::npos) {
                managerReady = true;
                break;
            }
            std::this_thread::sleep_for(100ms);
        }
    }
    static void TearDownTestSuite()
    {
        delete manager;
        manager = nullptr;
        delete server;
        server = nullptr;
        if (!managerHome.empty()) {
            std::filesystem::remove_all(managerHome);
            managerHome.clear();
        }
    }
    void SetUp() override
    {
        if (!skipReason.empty()) {
            GTEST_SKIP() << skipReason;
        }
        ASSERT_TRUE(server != nullptr && server->ready()) << "Xvfb did not start";
        ASSERT_TRUE(bareScreen || managerReady) << windowManager << " did not start";
    }

    static std::string skipReason;
    static e2e::XServer* server;
    static Process* manager;
    static bool managerReady;
    static inline std::string managerHome;
};

std::string UnderWindowManager::skipReason;
e2e::XServer* UnderWindowManager::server = nullptr;
Process* UnderWindowManager::manager = nullptr;
bool UnderWindowManager::managerReady = false;

TEST_P(UnderWindowManager, Case)
{
    Session session(*server, GetParam().program);
    ASSERT_TRUE(session.ready());
    GetParam().run(session);
    ASSERT_TRUE(session.stillRunning()) << "the program ended before Escape";
    session.escapeEndsWithStatus0();
}

INSTANTIATE_TEST_SUITE_P(Cases, UnderWindowManager, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace

#include "tests/e2e/Process.h"
#include "tests/e2e/XServerSuite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

// A normal run says nothing it need not: both programs on a virtual X screen,
// on a machine without a session (no XDG_RUNTIME_DIR, no Wayland) and with
// whatever sound the machine has (none in CI: SDL's ALSA probe then fails),
// end with status 0 and leave standard output and standard error empty. In a
// sanitizer build that includes the leak report at exit.
namespace {

using namespace std::chrono_literals;

std::map<std::string, std::string> withoutSession(const std::string& display)
{
    return {{"DISPLAY", display},        {"XDG_RUNTIME_DIR", ""}, {"WAYLAND_DISPLAY", ""},
            {"WAYLAND_SOCKET", ""},      {"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", ""}};
}

std::unique_ptr<e2e::Process> startQuietly(const std::string& name, const std::string& display)
{
    return std::make_unique<e2e::Process>(std::vector<std::string>{std::string(TOVI_BIN_DIR) + "/" + name},
                                          withoutSession(display), TOVI_BIN_DIR, e2e::StandardError::Kept);
}

class QuietRun : public e2e::XServerSuite<800, 600, ::testing::TestWithParam<const char*>> {};

TEST_P(QuietRun, EndsOnEscapeWithNothingPrinted)
{
    if (server == nullptr) {
        GTEST_SKIP() << "Xvfb, xdotool, xwininfo or ImageMagick's import is not installed";
    }
    ASSERT_TRUE(server->ready()) << "Xvfb did not start on " << server->display();
    e2e::XTools tools(server->display());
    const auto program = startQuietly(GetParam(), server->display());
    const std::vector<std::string> found = tools.windows("tovi", 60.0);
    ASSERT_EQ(found.size(), 1u) << (program->running() ? "still running" : "ended") << "; standard output: ["
                                << program->output() << "]; standard error: [" << program->errors() << "]";
    // Frames, music and the window manager's traffic for a while.
    std::this_thread::sleep_for(1s);
    tools.key(found.front(), "Escape");
    const std::optional<int> status = program->wait(20s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(program->output(), "");
    EXPECT_EQ(program->errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, QuietRun, ::testing::Values("intro_windowed", "intro_fullscreen"),
                         [](const auto& info) { return std::string(info.param); });

TEST(QuietRunWithoutX, OnlyTheDisplayLineIsPrinted)
{
    auto environment = withoutSession("");
    e2e::Process program({std::string(TOVI_BIN_DIR) + "/intro_windowed"}, environment, TOVI_BIN_DIR,
                         e2e::StandardError::Kept);
    const std::optional<int> status = program.wait(20s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(program.output(), "Error opening display.\n");
    EXPECT_EQ(program.errors(), "");
}

} // namespace

#include "tests/e2e/Process.h"
#include "tests/e2e/XServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>

// The X server goes away under a running program, ended politely or killed:
// the program ends by itself within two seconds, with status 1 and one line
// on standard error, and its sound ends with it. Before, it could hang for
// good in its own cleanup, talking to the dead connection.
namespace {

using namespace std::chrono_literals;

using Case = std::tuple<const char*, int>;  // program, signal that ends the server

class LostDisplay : public ::testing::TestWithParam<Case> {};

std::uintmax_t sizeOf(const std::filesystem::path& file)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

// SDL's disk output announces itself on standard error as it opens; that is
// the test's doing, not the program's.
std::string withoutDiskAudioNotice(const std::string& errors)
{
    std::istringstream lines(errors);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("CRITICAL: ", 0) != 0) {
            kept += line + "\n";
        }
    }
    return kept;
}

TEST_P(LostDisplay, EndsTheProgramWithOneLineAndStatusOne)
{
    if (!e2e::XServer::available()) {
        GTEST_SKIP() << "Xvfb, xdotool, xwininfo or ImageMagick's import is not installed";
    }
    const auto [name, signal] = GetParam();
    e2e::XServer server(640, 480);
    ASSERT_TRUE(server.ready()) << "Xvfb did not start";
    // The sound goes to SDL's disk output: a file that grows, at the pace of
    // playing, while the program plays.
    // In memory where it can be: a process that ends waits for its writes to
    // a busy disk.
    const std::filesystem::path folder =
        std::filesystem::path(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : ::testing::TempDir());
    const std::filesystem::path sound = folder / ("tovi-lost-display-" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(sound);
    e2e::Process program({std::string(TOVI_BIN_DIR) + "/" + name},
                         {{"DISPLAY", server.display()},
                          {"WAYLAND_DISPLAY", ""},
                          {"WAYLAND_SOCKET", ""},
                          {"SDL_VIDEODRIVER", ""},
                          {"SDL_AUDIODRIVER", "disk"},
                          {"SDL_DISKAUDIOFILE", sound.string()}},
                         TOVI_BIN_DIR, e2e::StandardError::Kept);
    e2e::XTools tools(server.display());
    ASSERT_EQ(tools.windows("tovi", 60.0).size(), 1u)
        << "no window; standard output: [" << program.output() << "]; standard error: [" << program.errors() << "]";
    std::this_thread::sleep_for(1s);  // frames, music, and events on their way

    ASSERT_TRUE(server.end(signal)) << "the X server did not end";
    const auto ended = std::chrono::steady_clock::now();
    std::optional<int> status = program.wait(2s);
    if (!status) {
        // Slow or hung: the failure tells which.
        status = program.wait(20s);
        const auto late = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - ended);
        FAIL() << "the program still ran two seconds after its X server ended; "
               << (status ? "it ended after " + std::to_string(late.count()) + " ms" : std::string("it hangs"));
    }
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(program.output(), "");
    EXPECT_EQ(withoutDiskAudioNotice(program.errors()),
              "Lost the connection to the X display " + server.display() + ".\n");

    const std::uintmax_t played = sizeOf(sound);
    EXPECT_GT(played, 0u) << "no sound was played before the display went";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(sizeOf(sound), played) << "the sound goes on after the program ended";
    std::filesystem::remove(sound);
}

INSTANTIATE_TEST_SUITE_P(ProgramsAndSignals, LostDisplay,
                         ::testing::Combine(::testing::Values("intro_windowed", "intro_fullscreen"),
                                            ::testing::Values(SIGTERM, SIGKILL)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == SIGKILL ? "_ServerKilled" : "_ServerTerminated");
                         });

}  // namespace

/*
 * Starts a private Xvfb server for end-to-end tests and drives windows on it through the standard
 * X command-line tools. XServer launches Xvfb with -displayfd so the server reports the display it
 * took. It polls the output until that number arrives. On end it signals the server, waits, and
 * clears the lock file and socket left behind. XTools runs xdotool, xwininfo and import through
 * run with DISPLAY set, and parses their text output into window ids, geometry or a raw RGB
 * screenshot.
 */
#include "tests/e2e/XServer.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace e2e {

namespace {

// Uses the shell's command -v, which exits 0 only when the program resolves; code starts at -1 so
// only a reported status of 0 counts as found.
bool onPath(const std::string& program)
{
    int code = -1;
    run({"sh", "-c", "command -v " + program}, {}, &code);
    return code == 0;
}

} // namespace

bool XServer::available()
{
    // All four tools are needed: Xvfb by the constructor, the others by XTools.
    return onPath("Xvfb") && onPath("xdotool") && onPath("xwininfo") && onPath("import");
}

XServer::XServer(int width, int height) : width_(width), height_(height)
{
    // Xvfb finds a free display itself and names it on its standard output once
    // it accepts clients. Guessing a number from our process id instead could
    // pick the same one as a suite starting beside us, and the loser would then
    // test against the winner's server.
    server = std::make_unique<Process>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0",
                                 std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
        std::map<std::string, std::string>{});
    // Polls every 50 ms for up to ten seconds; a server that never announces a number leaves
    // ready_ false.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        const std::string announced = server->output();
        const std::size_t newline = announced.find('\n');
        // Only a complete line counts, since output may arrive in pieces. Output 99 followed by a
        // newline gives display ":99"; an empty first line gives ":" and ready_ stays false.
        if (newline != std::string::npos) {
            display_ = ":" + announced.substr(0, newline);
            ready_ = newline > 0;
            return;
        }
        // A server that exited before writing its number will never announce one, so waiting
        // longer is pointless.
        if (!server->running()) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool XServer::end(int signal)
{
    // The id is taken before the signal so the lock file's owner can be compared with it
    // afterwards.
    const pid_t pid = server->id();
    server->signal(signal);
    // A server still alive after ten seconds is left alone and nothing is cleaned up.
    if (!server->wait(std::chrono::seconds(10)).has_value()) {
        return false;
    }
    if (ready_) {
        // Only while the lock still names our server: a server starting
        // beside us may take a number whose owner is dead.
        const std::string number = display_.substr(1);
        const std::string lock = "/tmp/.X" + number + "-lock";
        pid_t owner = 0;
        // The lock holds the owner's pid as text. A missing or unreadable lock, or one naming
        // another pid, leaves both files in place.
        if (std::ifstream(lock) >> owner && owner == pid) {
            std::error_code ignored;
            std::filesystem::remove("/tmp/.X11-unix/X" + number, ignored);
            std::filesystem::remove(lock, ignored);
        }
    }
    return true;
}

std::vector<std::string> XTools::windows(const std::string& title, double seconds)
{
    // The timeout is truncated to whole milliseconds; with zero seconds the search still runs
    // once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    for (;;) {
        // Anchoring makes xdotool's name pattern match whole titles only, not titles that merely
        // contain the text.
        std::istringstream ids(
            run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, {{"DISPLAY", display}}));
        std::vector<std::string> found;
        for (std::string id; ids >> id;) {
            found.push_back(id);
        }
        // Returns as soon as any match appears, or returns the empty list once the deadline has
        // passed.
        if (!found.empty() || std::chrono::steady_clock::now() >= end) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

Geometry XTools::geometry(const std::string& window)
{
    Geometry g;
    std::istringstream info(run({"xwininfo", "-id", window}, {{"DISPLAY", display}}));
    for (std::string line; std::getline(info, line);) {
        // atoi skips the spaces after the key, so "  Width: 640" yields 640. Each line is tried
        // against every key, and keys not printed keep their zero defaults.
        const auto value = [&line](const char* key, int& out) {
            const auto at = line.find(key);
            if (at != std::string::npos) {
                out = std::atoi(line.c_str() + at + std::string(key).size());
            }
        };
        value("Absolute upper-left X:", g.x);
        value("Absolute upper-left Y:", g.y);
        value("Width:", g.width);
        value("Height:", g.height);
        if (line.find("Map State: IsViewable") != std::string::npos) {
            g.viewable = true;
        }
    }
    return g;
}

void XTools::key(const std::string& window, const std::string& keys)
{
    // Focus is synced first so the key events reach this window rather than whichever window had
    // focus.
    run({"xdotool", "windowfocus", "--sync", window}, {{"DISPLAY", display}});
    // Several keys, separated by spaces, go one after another at a person's pace.
    std::vector<std::string> command{"xdotool", "key", "--clearmodifiers", "--delay", "100"};
    std::istringstream each(keys);
    // Each name becomes its own argument: "ctrl+a Return" sends two keystrokes 100 ms apart, with
    // held modifiers cleared for them.
    for (std::string key; each >> key;) {
        command.push_back(key);
    }
    run(command, {{"DISPLAY", display}});
}

void XTools::altEnter(const std::string& window)
{
    const std::map<std::string, std::string> environment{{"DISPLAY", display}};
    run({"xdotool", "windowfocus", "--sync", window}, environment);
    // Pressing and releasing Alt as separate commands keeps it held across the Return press.
    run({"xdotool", "keydown", "alt"}, environment);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    run({"xdotool", "key", "Return"}, environment);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    run({"xdotool", "keyup", "alt"}, environment);
}

std::optional<Screenshot> XTools::screenshot()
{
    // The process id in the name keeps test programs running side by side from overwriting each
    // other's capture.
    const std::string file = std::filesystem::temp_directory_path() /
                             ("tovi-e2e-" + std::to_string(getpid()) + ".ppm");
    int code = -1;
    run({"import", "-window", "root", "-depth", "8", "ppm:" + file}, {{"DISPLAY", display}}, &code);
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    Screenshot shot;
    int maximum = 0;
    in >> magic >> shot.width >> shot.height >> maximum;
    // Skips the single whitespace byte after the maximum value, where the pixel bytes begin.
    in.get();
    // Rejects a failed capture or any header other than binary 8-bit PPM, deleting the file either
    // way.
    if (code != 0 || magic != "P6" || maximum != 255 || shot.width <= 0 || shot.height <= 0) {
        std::filesystem::remove(file);
        return std::nullopt;
    }
    // Three bytes per pixel, so a 640x480 capture needs 921600 bytes.
    shot.rgb.resize(static_cast<std::size_t>(shot.width) * shot.height * 3);
    in.read(reinterpret_cast<char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
    std::filesystem::remove(file);
    // A short read leaves the stream failed, so a truncated file gives no screenshot.
    return in ? std::optional<Screenshot>(shot) : std::nullopt;
}

bool XTools::screenshotTo(const std::string& file, const Geometry& area)
{
    int code = -1;
    // An area at x 10, y 20, width 300, height 200 becomes crop 300x200+10+20. +repage drops the
    // offset so the saved image starts at 0,0.
    const std::string crop = std::to_string(area.width) + "x" + std::to_string(area.height) + "+" +
                             std::to_string(area.x) + "+" + std::to_string(area.y);
    run({"import", "-window", "root", "-crop", crop, "+repage", file}, {{"DISPLAY", display}}, &code);
    return code == 0;
}

} // namespace e2e

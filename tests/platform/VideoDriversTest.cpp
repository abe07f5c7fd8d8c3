// The SDL2 host leaves SDL's Wayland driver out where no compositor can be
// reached, so that the Wayland library does not print its error.
#include "sdl2/VideoDrivers.h"

#include <gtest/gtest.h>

namespace {

// Reachable only with a non-empty socket, a display given as an absolute path, or an absolute
// runtime folder. A bare display name needs the runtime folder, a relative folder does not count,
// and empty strings count as unset.
TEST(VideoDriversTest, WaylandIsReachableOnlyThroughASocketAPathOrTheRuntimeFolder)
{
    const struct {
        const char* name;
        sdlhost::WaylandSession session;
        bool reachable;
    } cases[] = {
        {"nothing set", {nullptr, nullptr, nullptr}, false},
        {"display name without runtime folder", {nullptr, "wayland-0", nullptr}, false},
        {"relative runtime folder", {nullptr, "wayland-0", "run/user/1000"}, false},
        {"empty runtime folder and socket", {"", nullptr, ""}, false},
        {"runtime folder", {nullptr, nullptr, "/run/user/1000"}, true},
        {"display given as a path", {nullptr, "/tmp/wayland-1", nullptr}, true},
        {"inherited socket", {"3", nullptr, nullptr}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdlhost::waylandReachable(c.session), c.reachable) << c.name;
    }
}

TEST(VideoDriversTest, EveryOtherDriverKeepsItsPlace)
{
    // The other names keep their order and are joined with commas.
    EXPECT_EQ(sdlhost::driversWithoutWayland({"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"}),
              "x11,KMSDRM,offscreen,dummy,evdev");
    // Both "wayland" and "WAYLAND" are dropped.
    EXPECT_EQ(sdlhost::driversWithoutWayland({"wayland", "x11", "WAYLAND"}), "x11");
    // An empty list gives an empty string.
    EXPECT_EQ(sdlhost::driversWithoutWayland({}), "");
}

}  // namespace

#pragma once

#include <string>
#include <vector>

namespace sdlhost {

// Where a Wayland client would look for its compositor: the variables the
// Wayland client library reads, null where unset.
struct WaylandSession {
    const char* socket = nullptr;      // WAYLAND_SOCKET: an inherited connection
    const char* display = nullptr;     // WAYLAND_DISPLAY: a socket name or path
    const char* runtimeDir = nullptr;  // XDG_RUNTIME_DIR: where socket names live

    static WaylandSession ofThisProcess();
};

// Whether a Wayland compositor can be reached at all. Where it cannot, the
// Wayland client library writes "error: XDG_RUNTIME_DIR is invalid or not set
// in the environment." on standard error each time it is tried.
bool waylandReachable(const WaylandSession& session);

// SDL's video drivers, in SDL's order, less Wayland: "x11,KMSDRM,...".
std::string driversWithoutWayland(const std::vector<std::string>& sdlDrivers);

// Before SDL's video starts: where no Wayland compositor can be reached, SDL
// is told to try every other driver, so that it does not make the Wayland
// library print its error. A driver the user chose with SDL_VIDEODRIVER is
// left alone.
void leaveOutUnreachableWayland();

}  // namespace sdlhost

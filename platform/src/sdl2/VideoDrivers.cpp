#include "sdl2/VideoDrivers.h"

#include <SDL.h>

#include <cstdlib>
#include <strings.h>

namespace sdlhost {

namespace {

bool isAbsolutePath(const char* path)
{
    return path != nullptr && path[0] == '/';
}

}  // namespace

WaylandSession WaylandSession::ofThisProcess()
{
    return WaylandSession{std::getenv("WAYLAND_SOCKET"), std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR")};
}

bool waylandReachable(const WaylandSession& session)
{
    // The client library takes an inherited socket first, then a display
    // given as a path; a socket name (or its default) needs the runtime
    // folder, which must be an absolute path.
    return (session.socket != nullptr && session.socket[0] != '\0') || isAbsolutePath(session.display) ||
           isAbsolutePath(session.runtimeDir);
}

std::string driversWithoutWayland(const std::vector<std::string>& sdlDrivers)
{
    std::string list;
    for (const std::string& driver : sdlDrivers) {
        if (strcasecmp(driver.c_str(), "wayland") == 0) {
            continue;
        }
        if (!list.empty()) {
            list += ',';
        }
        list += driver;
    }
    return list;
}

void leaveOutUnreachableWayland()
{
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if ((chosen != nullptr && chosen[0] != '\0') || waylandReachable(WaylandSession::ofThisProcess())) {
        return;
    }
    std::vector<std::string> drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        drivers.emplace_back(SDL_GetVideoDriver(i));
    }
    // A hint, not the environment: it does not reach the programs' children.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driversWithoutWayland(drivers).c_str());
}

}  // namespace sdlhost

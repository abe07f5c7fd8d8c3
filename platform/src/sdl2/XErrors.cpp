#include "sdl2/XErrors.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace sdlhost {

namespace {

// Xlib keeps one error handler per process; this is the one it had before
// ours, to which every error but BadWindow still goes.
XErrorHandler previousHandler = nullptr;

int dropVanishedWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow) {
        return 0;
    }
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

void writeAll(int descriptor, const char* text, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = write(descriptor, text, length);
        if (written <= 0) {
            return;  // nowhere to say it; the status still tells
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

[[noreturn]] int endOnLostConnection(Display* display)
{
    std::fflush(stdout);
    std::fflush(stderr);
    // The display's name is kept in the Display record itself: reading it
    // sends nothing to the server.
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    char line[256];
    const int length = std::snprintf(line, sizeof line, "Lost the connection to the X display %s.\n",
                                     name != nullptr && name[0] != '\0' ? name : "(unnamed)");
    if (length > 0) {
        writeAll(STDERR_FILENO, line, std::min(static_cast<std::size_t>(length), sizeof line - 1));
    }
    // No exit handlers and no destructors: the host's windows, SDL and the
    // GL driver would each talk to the dead connection again on their way out.
    _exit(1);
}

}  // namespace

void tolerateVanishedWindows()
{
    const XErrorHandler current = XSetErrorHandler(dropVanishedWindows);
    if (current != dropVanishedWindows) {
        previousHandler = current;
    }
}

void endProgramOnLostDisplay()
{
    XSetIOErrorHandler(endOnLostConnection);
}

}  // namespace sdlhost

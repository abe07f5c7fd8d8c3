#include "sdl2/XErrors.h"

#include <X11/Xlib.h>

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

}  // namespace

void tolerateVanishedWindows()
{
    const XErrorHandler current = XSetErrorHandler(dropVanishedWindows);
    if (current != dropVanishedWindows) {
        previousHandler = current;
    }
}

}  // namespace sdlhost

#pragma once

// What the X window manager, if any, will do for our windows. SDL hides this,
// yet the host must know it: a fullscreen or minimize request that no window
// manager carries out has to be done, or undone, by the host itself, and a
// window placed before its frame is known lands offset by that frame.
// Every query answers for the display of the given window; under a video
// driver other than X11 the answers assume a capable window manager, which
// is what SDL itself assumes there.

#include <SDL.h>

namespace sdlhost {

struct WindowManager {
    bool running = true;            // some client manages top-level windows
    bool fullscreenState = true;    // it carries out the EWMH fullscreen state
    bool frameExtentsOnRequest = false;  // it tells a window's frame before mapping it
};

WindowManager windowManagerOf(SDL_Window* window);

// Asks the window manager for the frame it will put around the (not yet
// mapped) window and waits until SDL has learnt it, at most `timeoutMs`, so
// that the first placement of the window puts its client area where asked.
// False when no answer came: some managers (fluxbox) advertise the request
// yet answer only once they frame the window, at its first map.
bool learnFrameExtents(SDL_Window* window, Uint32 timeoutMs);

// Waits until the window manager has told the window's frame and SDL has
// learnt it, at most `timeoutMs`; false when it did not.
bool awaitFrameExtents(SDL_Window* window, Uint32 timeoutMs);

}  // namespace sdlhost

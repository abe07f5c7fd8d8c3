#pragma once

// The X errors the SDL2 host lives with.
//
// X gives no way to use a window atomically with learning of it: a window
// manager may destroy a frame window between SDL's query of it and the
// request that uses it (SDL asks for the coordinates of a window's frame when
// it places the window). The request then fails with BadWindow, and the
// handler SDL leaves in place passes every error to Xlib's default one, which
// ends the program. A request about a window that is gone has no effect to
// lose, so the host drops those errors.

namespace sdlhost {

// From now on BadWindow errors are dropped; every other error goes to the
// handler in place before. Call it after the X11 video driver has started,
// since the driver installs its own handler then. Calling it again changes
// nothing.
void tolerateVanishedWindows();

}  // namespace sdlhost

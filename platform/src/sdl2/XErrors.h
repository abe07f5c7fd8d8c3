#pragma once

// The X errors the SDL2 host lives with, and the one it cannot.
//
// X gives no way to use a window atomically with learning of it: a window
// manager may destroy a frame window between SDL's query of it and the
// request that uses it (SDL asks for the coordinates of a window's frame when
// it places the window). The request then fails with BadWindow, and the
// handler SDL leaves in place passes every error to Xlib's default one, which
// ends the program. A request about a window that is gone has no effect to
// lose, so the host drops those errors.
//
// A connection to the X server that breaks (the server ended or went away)
// cannot be lived with: every window is gone with it. Xlib's default answer
// calls exit(), whose cleanup (the host's own windows among it) talks to the
// dead connection again and can hang there for good. The host ends the
// program itself instead, without any cleanup that could reach X.

namespace sdlhost {

// From now on BadWindow errors are dropped; every other error goes to the
// handler in place before. Call it after the X11 video driver has started,
// since the driver installs its own handler then. Calling it again changes
// nothing.
void tolerateVanishedWindows();

// From now on a broken connection to any X server ends the process at once:
// what the program wrote to its standard streams is flushed, one line naming
// the display goes to standard error, and the process exits with status 1
// without running exit handlers or destructors. Its sound ends with it.
// Calling it again changes nothing.
void endProgramOnLostDisplay();

}  // namespace sdlhost

#pragma once

// SDL's events turned into what the desktop model takes: the user's keys and
// mouse (Desktop::userKey, Desktop::userMouse), focus, the close button,
// minimize, maximize and restore by the window manager. While the system
// menu is open over a window it takes that window's keys and mouse.

#include "sdl2/HostWindows.h"

#include <SDL.h>

namespace sdlhost {

class EventTranslation {
public:
    explicit EventTranslation(HostWindows& windows) : windows_(windows) {}

    // True when the events after this one must wait until what it queued has
    // been handled: a key that opens the system menu, or a choice in it.
    bool translate(const SDL_Event& event);

private:
    void windowEvent(const SDL_WindowEvent& event);
    bool key(const SDL_KeyboardEvent& event, bool down);
    void mouse(HWND handle, int x, int y, desktop::MouseButton button, bool down);

    HostWindows& windows_;
};

} // namespace sdlhost

#include "sdl2/WindowManager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <string>

namespace sdlhost {

namespace {

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

X11Window x11Of(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    return X11Window{info.info.x11.display, info.info.x11.window};
}

// The window named by an EWMH window-manager check property, or 0.
Window checkWindow(Display* display, Window on)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
        found = *reinterpret_cast<Window*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

bool supports(Display* display, const char* name)
{
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom wanted = XInternAtom(display, name, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) {
            found = atoms[i] == wanted;
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

}  // namespace

WindowManager windowManagerOf(SDL_Window* window)
{
    const X11Window x = x11Of(window);
    if (x.display == nullptr) {
        return WindowManager{};
    }
    // An ICCCM window manager owns the WM_Sn selection of its screen; an EWMH
    // one also names a live check window that names itself. A property left
    // behind by a manager that has ended names a window that no longer
    // carries it, so it does not count.
    const Window root = DefaultRootWindow(x.display);
    const Atom selection = XInternAtom(x.display, ("WM_S" + std::to_string(DefaultScreen(x.display))).c_str(), False);
    const bool ownsSelection = XGetSelectionOwner(x.display, selection) != None;
    const Window check = checkWindow(x.display, root);
    const bool ewmh = check != 0 && checkWindow(x.display, check) == check;
    WindowManager wm;
    wm.running = ownsSelection || ewmh;
    wm.fullscreenState = ewmh && supports(x.display, "_NET_WM_STATE_FULLSCREEN");
    wm.frameExtentsOnRequest = ewmh && supports(x.display, "_NET_REQUEST_FRAME_EXTENTS");
    return wm;
}

bool learnFrameExtents(SDL_Window* window, Uint32 timeoutMs)
{
    const X11Window x = x11Of(window);
    if (x.display == nullptr) {
        return true;  // nothing to learn: the frame is not placed by an X window manager
    }
    XEvent request;
    std::memset(&request, 0, sizeof request);
    request.xclient.type = ClientMessage;
    request.xclient.window = x.window;
    request.xclient.message_type = XInternAtom(x.display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(x.display, DefaultRootWindow(x.display), False, SubstructureNotifyMask | SubstructureRedirectMask,
               &request);
    XFlush(x.display);
    return awaitFrameExtents(window, timeoutMs);
}

bool awaitFrameExtents(SDL_Window* window, Uint32 timeoutMs)
{
    const X11Window x = x11Of(window);
    if (x.display == nullptr) {
        return true;
    }
    // The answer is the _NET_FRAME_EXTENTS property (a frame of zero width
    // is an answer too); SDL reads it from the property-change event.
    const Atom extents = XInternAtom(x.display, "_NET_FRAME_EXTENTS", False);
    const Uint64 end = SDL_GetTicks64() + timeoutMs;
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const bool answered = XGetWindowProperty(x.display, x.window, extents, 0, 4, False, XA_CARDINAL, &type,
                                                 &format, &count, &after, &data) == Success &&
                              type == XA_CARDINAL && count == 4;
        if (data != nullptr) {
            XFree(data);
        }
        if (answered || SDL_GetTicks64() >= end) {
            XSync(x.display, False);
            SDL_PumpEvents();
            return answered;
        }
        SDL_Delay(2);
    }
}

}  // namespace sdlhost

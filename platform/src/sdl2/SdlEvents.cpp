#include "sdl2/SdlEvents.h"

#include "sdl2/SdlKeys.h"

namespace sdlhost {

namespace {

desktop::Desktop& model()
{
    return desktop::Desktop::instance();
}

} // namespace

bool EventTranslation::translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // An interrupt from the terminal: ask every window to close.
        for (HWND handle : model().windows()) {
            model().post(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return false;
    case SDL_WINDOWEVENT:
        windowEvent(event.window);
        return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Every queued key is taken at once, each carrying its own key state;
        // only a key that opens the menu, or a menu choice, holds back the
        // rest until it has been handled, so that they reach the menu, or the
        // move or size the choice starts.
        return key(event.key, event.type == SDL_KEYDOWN);
    case SDL_MOUSEMOTION:
        mouse(windows_.handleOf(event.motion.windowID), event.motion.x, event.motion.y, desktop::MouseButton::None,
              false);
        return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        desktop::MouseButton button = desktop::MouseButton::None;
        if (event.button.button == SDL_BUTTON_LEFT)
            button = desktop::MouseButton::Left;
        if (event.button.button == SDL_BUTTON_RIGHT)
            button = desktop::MouseButton::Right;
        if (event.button.button == SDL_BUTTON_MIDDLE)
            button = desktop::MouseButton::Middle;
        if (button != desktop::MouseButton::None) {
            mouse(windows_.handleOf(event.button.windowID), event.button.x, event.button.y, button,
                  event.type == SDL_MOUSEBUTTONDOWN);
        }
        return false;
    }
    default:
        return false;
    }
}

void EventTranslation::windowEvent(const SDL_WindowEvent& e)
{
    const HWND handle = windows_.handleOf(e.windowID);
    HostWindow* window = windows_.find(handle);
    if (window == nullptr || model().liveWindow(handle) == nullptr) {
        return;
    }
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        model().post(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        window->moved(); // compared with the model at the end of the pump
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        model().activate(handle);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (windows_.menu().isOpenFor(handle)) {
            windows_.menu().close();
        }
        if (model().activeWindow() == handle) {
            model().activate(nullptr);
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        model().validate(handle, false);
        windows_.render(handle);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        model().minimize(handle);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        model().maximize(handle);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        model().restore(handle);
        break;
    default:
        break;
    }
}

bool EventTranslation::key(const SDL_KeyboardEvent& e, bool down)
{
    HWND handle = windows_.handleOf(e.windowID);
    if (handle == nullptr) {
        handle = model().activeWindow();
    }
    if (handle == nullptr) {
        return false;
    }
    const int vk = virtualKeyFor(e.keysym.scancode);
    if (windows_.menu().isOpenFor(handle)) {
        // The open menu takes the keyboard, as Win32's menu loop does.
        UINT_PTR command = 0;
        if (down) {
            command = windows_.menu().key(e.keysym.scancode);
            if (command != 0) {
                model().post(handle, WM_SYSCOMMAND, command, 0);
            }
            windows_.render(handle);
        }
        if (vk != 0) {
            model().setKeyState(vk, down);
        }
        // "Move" and "Size" take the keys after them.
        return command != 0;
    }
    return vk != 0 && model().userKey(handle, vk, down);
}

void EventTranslation::mouse(HWND handle, int x, int y, desktop::MouseButton button, bool down)
{
    // Events come for the window the pointer is in, or for the one holding
    // the capture, in the SDL window's own coordinates.
    const HWND capture = model().capture();
    if (handle == nullptr) {
        handle = capture;
    }
    const desktop::Window* w = model().liveWindow(handle);
    if (w == nullptr) {
        return;
    }
    const RECT area = sdlArea(*w);
    const POINT screen{area.left + x, area.top + y};
    const HWND target = capture != nullptr ? capture : handle;
    if (windows_.menu().isOpenFor(target)) {
        const RECT client = model().clientRectOnScreen(target);
        const int cx = screen.x - client.left;
        const int cy = screen.y - client.top;
        if (button == desktop::MouseButton::None) {
            windows_.menu().hover(cx, cy);
        } else if (down) {
            const UINT_PTR command = windows_.menu().click(cx, cy);
            if (command != 0) {
                model().post(target, WM_SYSCOMMAND, command, 0);
            }
        }
        windows_.render(target);
        return;
    }
    model().userMouse(handle, screen, button, down);
}

} // namespace sdlhost

#include "sdl2/SdlHost.h"

#include "sdl2/VideoDrivers.h"
#include "sdl2/SdlKeys.h"
#include "sdl2/WindowManager.h"
#include "sdl2/XErrors.h"

#include <algorithm>
#include <cstring>

namespace sdlhost {

namespace {

desktop::Desktop& model()
{
    return desktop::Desktop::instance();
}

bool captioned(DWORD style)
{
    return (style & WS_CAPTION) == WS_CAPTION;
}

// The part of a window that the SDL window covers: the client area of a
// captioned window (the window manager draws the frame), the whole window
// otherwise (a popup covers the screen without decoration; its thin border is
// drawn black around the picture).
RECT sdlRect(const desktop::Window& w)
{
    return captioned(w.style) ? model().clientRectOnScreen(w.handle) : w.rect;
}

// How long a window manager is given to carry out a move or resize we asked
// for before the window's place is taken as its answer.
constexpr Uint64 settleMs = 400;

// The outer rectangle of a window whose SDL window has the given geometry.
RECT outerFor(const desktop::Window& w, const SDL_Rect& r)
{
    const RECT insets = captioned(w.style) ? desktop::frameInsets(w.style) : RECT{0, 0, 0, 0};
    return RECT{r.x - insets.left, r.y - insets.top, r.x + r.w + insets.right, r.y + r.h + insets.bottom};
}

// A window without caption that covers the whole screen is a fullscreen window.
bool coversScreen(const desktop::Window& w)
{
    const SIZE screen = model().screenSize();
    return !captioned(w.style) && w.rect.left <= 0 && w.rect.top <= 0 && w.rect.right >= screen.cx &&
           w.rect.bottom >= screen.cy;
}

}  // namespace

SdlHost::~SdlHost()
{
    for (auto& [handle, s] : surfaces_) {
        s.presenter.reset();
        if (s.window != nullptr) SDL_DestroyWindow(s.window);
    }
    if (video_ == 1) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlHost::videoReady() const
{
    if (video_ == 0) {
        leaveOutUnreachableWayland();
        video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? 1 : -1;
        // Without a display SDL falls back to drivers that show nothing; that
        // is no screen to put windows on.
        const char* driver = video_ == 1 ? SDL_GetCurrentVideoDriver() : nullptr;
        if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            video_ = -1;
        } else if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
            tolerateVanishedWindows();
        }
    }
    return video_ == 1;
}

SIZE SdlHost::screenSize() const
{
    SDL_DisplayMode mode;
    if (videoReady() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        return SIZE{mode.w, mode.h};
    }
    return SIZE{0, 0};
}

HWND SdlHost::windowFor(Uint32 id) const
{
    for (const auto& [handle, s] : surfaces_) {
        if (s.window != nullptr && SDL_GetWindowID(s.window) == id) {
            return handle;
        }
    }
    return nullptr;
}

void SdlHost::windowChanged(const desktop::Window& w)
{
    if (!videoReady() || w.destroyed) {
        return;
    }
    Surface* s = surfaceFor(w);
    if (s == nullptr) {
        return;
    }
    // Carried out at the next pump or present, together with whatever else
    // the program changes until then: a restyle hides the window for a moment,
    // as Win32 programs do, and unmapping it would make the window manager
    // forget it and tear down its frame while SDL still asks that frame where
    // the window is (an X error that ends the program).
    s->dirty = true;
    if (!w.visible) {
        s->presentedWhileHidden = false;
    }
}

SdlHost::Surface* SdlHost::surfaceFor(const desktop::Window& w)
{
    const auto found = surfaces_.find(w.handle);
    if (found != surfaces_.end()) {
        return &found->second;
    }
    const RECT r = sdlRect(w);
    const int width = std::max<int>(1, r.right - r.left);
    const int height = std::max<int>(1, r.bottom - r.top);
    SDL_Window* window = SDL_CreateWindow(w.title.c_str(), r.left, r.top, width, height,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        return nullptr;
    }
    Surface& s = surfaces_[w.handle];
    s.window = window;
    if (!presentation_) {
        presentation_ = probePresentation();
    }
    s.presenter = std::make_unique<WindowPresenter>(s.window, *presentation_);
    s.requested = SDL_Rect{r.left, r.top, width, height};
    return &s;
}

void SdlHost::syncAll()
{
    for (auto& [handle, s] : surfaces_) {
        if (s.dirty) {
            sync(handle);
        }
        reconcile(handle, s);
    }
    // Minimize requests that nothing carried out: the window is shown again,
    // as it really is, instead of a model that believes it minimized.
    std::vector<HWND> unanswered;
    for (auto& [handle, s] : surfaces_) {
        if (s.minimizeUnanswered) {
            s.minimizeUnanswered = false;
            unanswered.push_back(handle);
        }
    }
    for (HWND handle : unanswered) {
        model().restore(handle);
    }
    if (!unanswered.empty()) {
        syncAll();
    }
}

void SdlHost::sync(HWND handle)
{
    const auto it = surfaces_.find(handle);
    const desktop::Window* found = model().liveWindow(handle);
    if (it == surfaces_.end() || found == nullptr) {
        return;
    }
    Surface& s = it->second;
    const desktop::Window& w = *found;
    if (!w.visible) {
        // A window hidden only for a restyle is shown again before the next
        // frame reaches the screen; one still hidden after a frame is hidden.
        if (s.shown && s.presentedWhileHidden) {
            SDL_HideWindow(s.window);
            s.shown = false;
        }
        s.dirty = !s.shown ? false : s.dirty;
        return;
    }
    s.dirty = false;
    s.presentedWhileHidden = false;
    const bool reassert = s.reassert;
    s.reassert = false;
    const WindowManager wm = windowManagerOf(s.window);
    const bool wantsFullscreen = coversScreen(w) && !w.minimized;
    const bool byManager = wantsFullscreen && wm.fullscreenState;
    const bool isFullscreen = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (byManager && isFullscreen && reassert) {
        // Moved or sized by another program: asked for anew.
        SDL_SetWindowFullscreen(s.window, 0);
        SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (byManager != isFullscreen) {
        // The window manager's fullscreen state covers the screen exactly,
        // undecorated, above panels; leaving it gives the frame back.
        SDL_SetWindowFullscreen(s.window, byManager ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        s.requested = SDL_Rect{-1, -1, 0, 0};  // SDL has put back geometry of its own
    }
    const bool bordered = captioned(w.style);
    if (!byManager && bordered != s.bordered) {
        SDL_SetWindowBordered(s.window, bordered ? SDL_TRUE : SDL_FALSE);
        s.bordered = bordered;
    }
    const bool resizable = bordered && (w.style & WS_THICKFRAME) != 0;
    if (!byManager && resizable != s.resizable) {
        SDL_SetWindowResizable(s.window, resizable ? SDL_TRUE : SDL_FALSE);
        s.resizable = resizable;
    }
    const Uint32 flags = SDL_GetWindowFlags(s.window);
    if (w.minimized) {
        if ((flags & SDL_WINDOW_MINIMIZED) == 0) {
            if (wm.running) {
                SDL_MinimizeWindow(s.window);
            } else {
                s.minimizeUnanswered = true;
            }
        }
    } else if (w.maximized) {
        if ((flags & SDL_WINDOW_MAXIMIZED) == 0) SDL_MaximizeWindow(s.window);
    } else {
        if ((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) SDL_RestoreWindow(s.window);
        if (!byManager) {
            if (!s.shown && bordered && wm.frameExtentsOnRequest && !s.framed) {
                // Placed before its frame is known, the window would land
                // offset by the frame: the manager places the frame, not the
                // client area, where an unframed window asks to be.
                learnFrameExtents(s.window, 1000);
                s.framed = true;
                s.requested = SDL_Rect{-1, -1, 0, 0};
            }
            place(s, sdlRect(w));
        }
    }
    if (!s.shown) {
        SDL_ShowWindow(s.window);
        SDL_RaiseWindow(s.window);
        s.shown = true;
    }
    render(handle);
}

void SdlHost::place(Surface& s, RECT r)
{
    const int width = std::max<int>(1, r.right - r.left);
    const int height = std::max<int>(1, r.bottom - r.top);
    const SDL_Rect wanted{r.left, r.top, width, height};
    if (SDL_RectEquals(&wanted, &s.requested)) {
        return;  // asked for already, or found there; reconcile() follows it up
    }
    request(s, wanted);
    s.retried = false;
}

void SdlHost::request(Surface& s, SDL_Rect wanted)
{
    // SDL waits a moment for the window manager after each of these: only
    // what differs is asked for.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // After fullscreen SDL puts back a size of its own, after the answer
    // to this: asked for in any case.
    const bool unknown = !s.shown || s.requested.w == 0;
    SDL_GetWindowSize(s.window, &width, &height);
    if (unknown || width != wanted.w || height != wanted.h) {
        SDL_SetWindowSize(s.window, wanted.w, wanted.h);
    }
    SDL_GetWindowPosition(s.window, &x, &y);
    // Before the first map SDL has the position it was made with, which
    // did not yet count the frame.
    if (unknown || x != wanted.x || y != wanted.y) {
        SDL_SetWindowPosition(s.window, wanted.x, wanted.y);
    }
    s.requested = wanted;
    s.requestedAt = SDL_GetTicks64();
}

void SdlHost::reconcile(HWND handle, Surface& s)
{
    const desktop::Window* w = model().liveWindow(handle);
    // A window hidden for a restyle, or changed since the last sync, has its
    // new place still to be asked for.
    if (w == nullptr || !s.shown || w->minimized || !w->visible || s.dirty) {
        return;
    }
    SDL_Rect actual{0, 0, 0, 0};
    SDL_GetWindowPosition(s.window, &actual.x, &actual.y);
    SDL_GetWindowSize(s.window, &actual.w, &actual.h);
    const bool byManager = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (byManager) {
        // Fullscreen by the window manager: exactly the screen, or asked anew.
        const SIZE screen = model().screenSize();
        const bool exact = actual.x == 0 && actual.y == 0 && actual.w == screen.cx && actual.h == screen.cy;
        if (exact) {
            s.requestedAt = 0;
        } else if (s.requestedAt == 0) {
            s.requestedAt = SDL_GetTicks64();
        } else if (SDL_GetTicks64() - s.requestedAt > settleMs) {
            s.requestedAt = 0;
            s.reassert = true;
            s.dirty = true;
        }
        return;
    }
    if (s.requestedAt != 0) {
        if (SDL_RectEquals(&actual, &s.requested)) {
            s.requestedAt = 0;  // done as asked
            return;
        }
        if (SDL_GetTicks64() - s.requestedAt <= settleMs) {
            return;  // still on its way
        }
        if (!s.retried && actual.w == s.requested.w && actual.h == s.requested.h) {
            // The window manager placed the frame by borders SDL did not
            // know yet (before the first map, or just after fullscreen); now
            // it knows them, and the same request lands where asked. A
            // manager that changed the size fits the window on purpose.
            s.retried = true;
            request(s, s.requested);
            return;
        }
        s.requestedAt = 0;  // what the window manager allows is where it is
        const RECT wanted = sdlRect(*w);
        if (actual.x != wanted.left || actual.y != wanted.top || actual.w != wanted.right - wanted.left ||
            actual.h != wanted.bottom - wanted.top) {
            s.requested = actual;
            model().hostPlaced(handle, outerFor(*w, actual));
        }
        return;
    }
    const RECT known = sdlRect(*w);
    if (actual.x == known.left && actual.y == known.top && actual.w == known.right - known.left &&
        actual.h == known.bottom - known.top) {
        return;
    }
    s.requested = actual;
    if (coversScreen(*w)) {
        // Others do not move or size a fullscreen window: it goes back.
        place(s, known);
        return;
    }
    if (w->maximized) {
        model().hostPlaced(handle, outerFor(*w, actual));
        return;
    }
    // Moved or sized by the user through the window manager, as a drag on Windows.
    const bool sized = actual.w != known.right - known.left || actual.h != known.bottom - known.top;
    model().userMoveOrSize(handle, outerFor(*w, actual), sized, WMSZ_BOTTOMRIGHT);
}

void SdlHost::windowDestroyed(const desktop::Window& w)
{
    if (menu_.isOpenFor(w.handle)) {
        menu_.close();
    }
    const auto it = surfaces_.find(w.handle);
    if (it == surfaces_.end()) {
        return;
    }
    Surface& s = it->second;
    s.presenter.reset();
    if (s.window != nullptr) SDL_DestroyWindow(s.window);
    surfaces_.erase(it);
}

std::optional<Presentation> SdlHost::presentationOf(HWND handle) const
{
    const auto it = surfaces_.find(handle);
    if (it == surfaces_.end() || it->second.presenter == nullptr) {
        return std::nullopt;
    }
    return it->second.presenter->presentation();
}

SDL_Rect SdlHost::clientInWindow(const desktop::Window& w) const
{
    const RECT area = sdlRect(w);
    const RECT client = model().clientRectOnScreen(w.handle);
    return SDL_Rect{client.left - area.left, client.top - area.top, client.right - client.left,
                    client.bottom - client.top};
}

const SystemMenuOverlay* SdlHost::menuOver(HWND handle) const
{
    return menu_.isOpenFor(handle) ? &menu_ : nullptr;
}

void SdlHost::windowPresented(const desktop::Window& w, const desktop::Frame& frame)
{
    const auto it = surfaces_.find(w.handle);
    if (it == surfaces_.end() || it->second.presenter == nullptr) {
        return;
    }
    if (!w.visible) {
        // Kept by the model for when the window shows again (a restyle hides
        // it for a moment); the screen keeps its picture until then.
        it->second.presentedWhileHidden = true;
        if (it->second.shown) {
            it->second.dirty = true;
        }
        return;
    }
    if (it->second.dirty) {
        sync(w.handle);
    }
    it->second.presenter->present(frame, clientInWindow(w), menuOver(w.handle));
}

void SdlHost::windowRectangle(const desktop::Window& w, RECT rect, std::uint32_t fill, std::uint32_t outline)
{
    const auto it = surfaces_.find(w.handle);
    if (it != surfaces_.end() && it->second.presenter != nullptr) {
        it->second.presenter->rectangle(clientInWindow(w), rect, fill, outline, menuOver(w.handle));
    }
}

void SdlHost::render(HWND handle)
{
    const auto it = surfaces_.find(handle);
    const desktop::Window* w = model().liveWindow(handle);
    if (it == surfaces_.end() || w == nullptr || it->second.presenter == nullptr) {
        return;
    }
    // What no longer shows is asked of the program, as Win32 does with WM_PAINT.
    if (!it->second.presenter->repaint(clientInWindow(*w), menuOver(handle))) {
        model().validate(handle, false);
    }
}

void SdlHost::cursorChanged(const desktop::Cursor* cursor)
{
    if (videoReady()) {
        SDL_ShowCursor(cursor == nullptr || cursor->invisible ? SDL_DISABLE : SDL_ENABLE);
    }
}

void SdlHost::captureChanged(HWND capture)
{
    if (videoReady()) {
        SDL_CaptureMouse(capture != nullptr ? SDL_TRUE : SDL_FALSE);
    }
}

void SdlHost::systemMenuRequested(const desktop::Window& w)
{
    if (surfaces_.contains(w.handle)) {
        menu_.open(w.handle);
        render(w.handle);
    }
}

void SdlHost::pollInput()
{
    // Our own handlers may pump again (a menu switch does): take events once.
    if (polling_ || video_ != 1) {
        return;
    }
    polling_ = true;
    syncAll();
    if (holdInput_ && model().windowMessagesQueued()) {
        // The key that opens the menu, or the menu's choice, is not handled
        // yet: the events after it are for what it starts.
        polling_ = false;
        return;
    }
    holdInput_ = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            // An interrupt from the terminal: ask every window to close.
            for (HWND handle : model().windows()) {
                model().post(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Every queued key is taken at once, each carrying its own key
            // state; only a key that opens the menu, or a menu choice, holds
            // back the rest until it has been handled, so that they reach the
            // menu, or the move or size the choice starts.
            if (handleKey(event.key, event.type == SDL_KEYDOWN)) {
                holdInput_ = true;
                syncAll();
                polling_ = false;
                return;
            }
            break;
        case SDL_MOUSEMOTION:
            handleMouse(windowFor(event.motion.windowID), event.motion.x, event.motion.y, desktop::MouseButton::None,
                        false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            desktop::MouseButton button = desktop::MouseButton::None;
            if (event.button.button == SDL_BUTTON_LEFT) button = desktop::MouseButton::Left;
            if (event.button.button == SDL_BUTTON_RIGHT) button = desktop::MouseButton::Right;
            if (event.button.button == SDL_BUTTON_MIDDLE) button = desktop::MouseButton::Middle;
            if (button != desktop::MouseButton::None) {
                handleMouse(windowFor(event.button.windowID), event.button.x, event.button.y, button,
                            event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        }
        default:
            break;
        }
    }
    syncAll();
    polling_ = false;
}

void SdlHost::handleWindowEvent(const SDL_WindowEvent& e)
{
    const HWND handle = windowFor(e.windowID);
    desktop::Window* w = model().liveWindow(handle);
    if (w == nullptr) {
        return;
    }
    Surface& s = surfaces_[handle];
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        model().post(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        s.dirty = true;  // compared with the model at the end of the pump
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        model().activate(handle);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (menu_.isOpenFor(handle)) {
            menu_.close();
        }
        if (model().activeWindow() == handle) {
            model().activate(nullptr);
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        model().validate(handle, false);
        render(handle);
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

bool SdlHost::handleKey(const SDL_KeyboardEvent& e, bool down)
{
    HWND handle = windowFor(e.windowID);
    if (handle == nullptr) {
        handle = model().activeWindow();
    }
    if (handle == nullptr) {
        return false;
    }
    if (menu_.isOpenFor(handle)) {
        // The open menu takes the keyboard, as Win32's menu loop does.
        UINT_PTR command = 0;
        if (down) {
            command = menu_.key(e.keysym.scancode);
            if (command != 0) {
                model().post(handle, WM_SYSCOMMAND, command, 0);
            }
            render(handle);
        }
        const int vk = virtualKeyFor(e.keysym.scancode);
        if (vk != 0) {
            model().setKeyState(vk, down);
        }
        // "Move" and "Size" take the keys after them.
        return command != 0;
    }
    const int vk = virtualKeyFor(e.keysym.scancode);
    return vk != 0 && model().userKey(handle, vk, down);
}

void SdlHost::handleMouse(HWND handle, int x, int y, desktop::MouseButton button, bool down)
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
    const RECT area = sdlRect(*w);
    const POINT screen{area.left + x, area.top + y};
    const HWND target = capture != nullptr ? capture : handle;
    if (menu_.isOpenFor(target)) {
        const RECT client = model().clientRectOnScreen(target);
        const int cx = screen.x - client.left;
        const int cy = screen.y - client.top;
        if (button == desktop::MouseButton::None) {
            menu_.hover(cx, cy);
        } else if (down) {
            const UINT_PTR command = menu_.click(cx, cy);
            if (command != 0) {
                model().post(target, WM_SYSCOMMAND, command, 0);
            }
        }
        render(target);
        return;
    }
    model().userMouse(handle, screen, button, down);
}

}  // namespace sdlhost

desktop::Host& desktop::linkedHost()
{
    static sdlhost::SdlHost host;
    return host;
}

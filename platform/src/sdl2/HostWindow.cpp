#include "sdl2/HostWindow.h"

#include "sdl2/SystemMenuOverlay.h"
#include "sdl2/WindowManager.h"

#include <algorithm>

namespace sdlhost {

namespace {

// How long a window manager is given to tell a window's frame; those that
// answer do so within a few tens of milliseconds even on a loaded machine.
constexpr Uint32 frameAnswerMs = 250;

desktop::Desktop& model()
{
    return desktop::Desktop::instance();
}

bool captioned(DWORD style)
{
    return (style & WS_CAPTION) == WS_CAPTION;
}

// The outer rectangle of a window whose SDL window has the given geometry.
RECT outerFor(const desktop::Window& w, const SDL_Rect& r)
{
    const RECT insets = captioned(w.style) ? desktop::frameInsets(w.style) : RECT{0, 0, 0, 0};
    return RECT{r.x - insets.left, r.y - insets.top, r.x + r.w + insets.right, r.y + r.h + insets.bottom};
}

// A window without caption that covers the whole screen is a fullscreen window.
bool coversScreen(const desktop::Window& w)
{
    return !captioned(w.style) && model().coversScreen(w);
}

SDL_Rect geometryOf(RECT r)
{
    return SDL_Rect{r.left, r.top, std::max<int>(1, r.right - r.left), std::max<int>(1, r.bottom - r.top)};
}

bool sameGeometry(const SDL_Rect& a, RECT b)
{
    return a.x == b.left && a.y == b.top && a.w == b.right - b.left && a.h == b.bottom - b.top;
}

// The client area inside the SDL window.
SDL_Rect clientInWindow(const desktop::Window& w)
{
    const RECT area = sdlArea(w);
    const RECT client = model().clientRectOnScreen(w.handle);
    return SDL_Rect{client.left - area.left, client.top - area.top, client.right - client.left,
                    client.bottom - client.top};
}

} // namespace

// A popup covers the screen without decoration; its thin border is drawn
// black around the picture.
RECT sdlArea(const desktop::Window& w)
{
    return captioned(w.style) ? model().clientRectOnScreen(w.handle) : w.rect;
}

std::unique_ptr<HostWindow> HostWindow::create(const desktop::Window& w, Presentation presentation)
{
    const SDL_Rect r = geometryOf(sdlArea(w));
    SDL_Window* window =
        SDL_CreateWindow(w.title.c_str(), r.x, r.y, r.w, r.h, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<HostWindow>(new HostWindow(window, r, presentation));
}

HostWindow::HostWindow(SDL_Window* window, SDL_Rect placed, Presentation presentation)
    : window_(window), presenter_(makePresenter(window, presentation)), placement_(placed)
{}

HostWindow::~HostWindow() = default;

void HostWindow::changed(const desktop::Window& w)
{
    // Carried out at the next pump or present, together with whatever else
    // the program changes until then: a restyle hides the window for a moment,
    // as Win32 programs do, and unmapping it would make the window manager
    // forget it and tear down its frame while SDL still asks that frame where
    // the window is (an X error that ends the program).
    dirty_ = true;
    if (!w.visible) {
        presentedWhileHidden_ = false;
    }
}

bool HostWindow::takeUnansweredMinimize()
{
    const bool unanswered = minimizeUnanswered_;
    minimizeUnanswered_ = false;
    return unanswered;
}

void HostWindow::sync(const desktop::Window& w, const SystemMenuOverlay* menu)
{
    SDL_Window* window = window_.get();
    if (!w.visible) {
        // A window hidden only for a restyle is shown again before the next
        // frame reaches the screen; one still hidden after a frame is hidden.
        if (shown_ && presentedWhileHidden_) {
            SDL_HideWindow(window);
            shown_ = false;
        }
        if (!shown_) {
            dirty_ = false;
        }
        return;
    }
    dirty_ = false;
    presentedWhileHidden_ = false;
    const bool reassert = reassert_;
    reassert_ = false;
    const WindowManager wm = windowManagerOf(window);
    const bool wantsFullscreen = coversScreen(w) && !w.minimized;
    const bool byManager = wantsFullscreen && wm.fullscreenState;
    const bool isFullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (byManager && isFullscreen && reassert) {
        // Moved or sized by another program: asked for anew.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (byManager != isFullscreen) {
        // The window manager's fullscreen state covers the screen exactly,
        // undecorated, above panels; leaving it gives the frame back.
        SDL_SetWindowFullscreen(window, byManager ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        placement_.forget(); // SDL has put back geometry of its own
    }
    const bool bordered = captioned(w.style);
    if (!byManager && bordered != bordered_) {
        SDL_SetWindowBordered(window, bordered ? SDL_TRUE : SDL_FALSE);
        bordered_ = bordered;
    }
    const bool resizable = bordered && (w.style & WS_THICKFRAME) != 0;
    if (!byManager && resizable != resizable_) {
        SDL_SetWindowResizable(window, resizable ? SDL_TRUE : SDL_FALSE);
        resizable_ = resizable;
    }
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (w.minimized) {
        if ((flags & SDL_WINDOW_MINIMIZED) == 0) {
            if (wm.running) {
                SDL_MinimizeWindow(window);
            } else {
                minimizeUnanswered_ = true;
            }
        }
    } else if (w.maximized) {
        if ((flags & SDL_WINDOW_MAXIMIZED) == 0)
            SDL_MaximizeWindow(window);
    } else {
        if ((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0)
            SDL_RestoreWindow(window);
        if (!byManager) {
            if (!shown_ && bordered && wm.frameExtentsOnRequest && !framed_) {
                // Placed before its frame is known, the window would land
                // offset by the frame: the manager places the frame, not the
                // client area, where an unframed window asks to be. Managers
                // that answer do so within milliseconds.
                frameUnanswered_ = !learnFrameExtents(window, frameAnswerMs);
                framed_ = true;
                placement_.forget();
            }
            place(sdlArea(w));
        }
    }
    if (!shown_) {
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
        shown_ = true;
        if (frameUnanswered_) {
            // The manager tells the frame once it frames the window, at this
            // first map, and has placed it by a frame SDL did not know: asked
            // again at once, now that the frame is known, it lands where asked.
            frameUnanswered_ = false;
            awaitFrameExtents(window, frameAnswerMs);
            placement_.forget();
            place(sdlArea(w));
        }
    }
    render(w, menu);
}

void HostWindow::place(RECT r)
{
    const SDL_Rect wanted = geometryOf(r);
    if (placement_.isFor(wanted)) {
        return; // asked for already, or found there; reconcile() follows it up
    }
    request(wanted, false);
}

void HostWindow::request(SDL_Rect wanted, bool retry)
{
    SDL_Window* window = window_.get();
    // SDL waits a moment for the window manager after each of these: only
    // what differs is asked for. After fullscreen SDL puts back a size of its
    // own, after the answer to this: asked for in any case.
    const bool unknown = !shown_ || !placement_.rect();
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (unknown || width != wanted.w || height != wanted.h) {
        SDL_SetWindowSize(window, wanted.w, wanted.h);
    }
    SDL_GetWindowPosition(window, &x, &y);
    // Before the first map SDL has the position it was made with, which
    // did not yet count the frame.
    if (unknown || x != wanted.x || y != wanted.y) {
        SDL_SetWindowPosition(window, wanted.x, wanted.y);
    }
    const Uint64 now = SDL_GetTicks64();
    if (retry) {
        placement_.retried(now);
    } else {
        placement_.asked(wanted, now);
    }
}

void HostWindow::reconcile(const desktop::Window& w)
{
    // A window hidden for a restyle, or changed since the last sync, has its
    // new place still to be asked for.
    if (!shown_ || w.minimized || !w.visible || dirty_) {
        return;
    }
    SDL_Window* window = window_.get();
    SDL_Rect actual{0, 0, 0, 0};
    SDL_GetWindowPosition(window, &actual.x, &actual.y);
    SDL_GetWindowSize(window, &actual.w, &actual.h);
    const Uint64 now = SDL_GetTicks64();
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        // Fullscreen by the window manager: exactly the screen, or asked anew.
        const SIZE screen = model().screenSize();
        if (actual.x == 0 && actual.y == 0 && actual.w == screen.cx && actual.h == screen.cy) {
            placement_.settle();
        } else if (placement_.settled()) {
            placement_.awaited(now);
        } else if (placement_.overdue(now)) {
            placement_.settle();
            reassert_ = true;
            dirty_ = true;
        }
        return;
    }
    if (!placement_.settled()) {
        const SDL_Rect asked = *placement_.rect();
        if (SDL_RectEquals(&actual, &asked)) {
            placement_.settle(); // done as asked
            return;
        }
        if (!placement_.overdue(now)) {
            return; // still on its way
        }
        if (placement_.stage() == Placement::Stage::Asked && actual.w == asked.w && actual.h == asked.h) {
            // The window manager placed the frame by borders SDL did not
            // know yet (before the first map, or just after fullscreen); now
            // it knows them, and the same request lands where asked. A
            // manager that changed the size fits the window on purpose.
            request(asked, true);
            return;
        }
        // What the window manager allows is where it is.
        placement_.settle();
        if (!sameGeometry(actual, sdlArea(w))) {
            placement_.accept(actual);
            model().hostPlaced(w.handle, outerFor(w, actual));
        }
        return;
    }
    const RECT known = sdlArea(w);
    if (sameGeometry(actual, known)) {
        return;
    }
    placement_.accept(actual);
    if (coversScreen(w)) {
        // Others do not move or size a fullscreen window: it goes back.
        place(known);
        return;
    }
    if (w.maximized) {
        model().hostPlaced(w.handle, outerFor(w, actual));
        return;
    }
    // Moved or sized by the user through the window manager, as a drag on Windows.
    const bool sized = actual.w != known.right - known.left || actual.h != known.bottom - known.top;
    model().userMoveOrSize(w.handle, outerFor(w, actual), sized, WMSZ_BOTTOMRIGHT);
}

void HostWindow::present(const desktop::Window& w, const desktop::PresentedFrame& frame, const SystemMenuOverlay* menu)
{
    if (!w.visible) {
        // Kept by the model for when the window shows again (a restyle hides
        // it for a moment); the screen keeps its picture until then.
        presentedWhileHidden_ = true;
        if (shown_) {
            dirty_ = true;
        }
        return;
    }
    if (dirty_) {
        sync(w, menu);
    }
    presenter_->present(frame, clientInWindow(w), menu);
}

void HostWindow::rectangle(const desktop::Window& w, RECT rect, std::uint32_t fill, std::uint32_t outline,
                           const SystemMenuOverlay* menu)
{
    presenter_->rectangle(clientInWindow(w), rect, fill, outline, menu);
}

void HostWindow::render(const desktop::Window& w, const SystemMenuOverlay* menu)
{
    if (!presenter_->repaint(clientInWindow(w), menu)) {
        model().validate(w.handle, false);
    }
}

} // namespace sdlhost

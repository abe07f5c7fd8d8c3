// Where windows stand: frame metrics, client areas, placement, showing and
// hiding, minimize, maximize and restore, user moves and hit tests.

#include "desktop/Desktop.h"
#include "desktop/PackedPoint.h"

#include <algorithm>

namespace desktop {

namespace {

// Frame widths in pixels: thick (sizable), dialog, plain border; captionHeight is added to the top
// inset only.
constexpr int thickFrame = 4;
constexpr int fixedFrame = 3;
constexpr int captionHeight = 20;

// Minimized windows are parked at this corner, far outside any screen, as a 160 by 28 rectangle.
constexpr LONG minimizedOrigin = -32000;

}  // namespace

// The frame width comes from the first matching style, in the order thick, dialog frame, border.
// The caption needs both bits of WS_CAPTION (WS_BORDER | WS_DLGFRAME). Example:
// WS_OVERLAPPEDWINDOW gives insets {4, 24, 4, 4}, while a captioned window without WS_THICKFRAME
// gives {3, 23, 3, 3}.
RECT frameInsets(DWORD style)
{
    int frame = 0;
    if ((style & WS_THICKFRAME) != 0) {
        frame = thickFrame;
    } else if ((style & WS_DLGFRAME) != 0) {
        frame = fixedFrame;
    } else if ((style & WS_BORDER) != 0) {
        frame = 1;
    }
    const int caption = (style & WS_CAPTION) == WS_CAPTION ? captionHeight : 0;
    return RECT{frame, frame + caption, frame, frame};
}

// A minimized window has an empty client area at its top-left corner, so WM_SIZE reports 0 by 0
// for it.
RECT Desktop::clientOf(const Window& window)
{
    if (window.minimized) {
        return RECT{window.rect.left, window.rect.top, window.rect.left, window.rect.top};
    }
    const RECT insets = frameInsets(window.style);
    RECT client{window.rect.left + insets.left, window.rect.top + insets.top, window.rect.right - insets.right,
                window.rect.bottom - insets.bottom};
    // A window smaller than its frame gets a zero-sized client area rather than a negative one.
    // For example, a 10-pixel-high captioned thick-frame window has top +24 and bottom -4, so the
    // bottom is clamped up to the top.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

RECT Desktop::clientRectOnScreen(HWND handle) const
{
    const Window* window = findWindow(handle);
    if (window == nullptr || window->destroyed) {
        return RECT{0, 0, 0, 0};
    }
    return clientOf(*window);
}

// True when the outer rectangle reaches or passes every screen edge, which includes a maximized
// window whose frames hang over the edges.
bool Desktop::coversScreen(const Window& window) const
{
    const SIZE screen = screenSize();
    return window.rect.left <= 0 && window.rect.top <= 0 && window.rect.right >= screen.cx &&
           window.rect.bottom >= screen.cy;
}

// The old and new client areas are compared to choose the messages. WM_MOVE is sent only when the
// client corner moved, and WM_SIZE only when the client size or the minimized/maximized state
// changed. The new rectangle and state are stored, and the host told, before either message goes
// out, so a handler reading the window sees where it now stands. A pure move of a visible window
// does not mark it for repainting.
void Desktop::placeWindow(Window& window, RECT rect, bool maximized, bool minimized)
{
    const RECT oldClient = clientOf(window);
    const bool stateChanged = window.maximized != maximized || window.minimized != minimized;
    window.rect = rect;
    window.maximized = maximized;
    window.minimized = minimized;
    const RECT client = clientOf(window);
    const bool moved = client.left != oldClient.left || client.top != oldClient.top;
    const bool sized = (client.right - client.left) != (oldClient.right - oldClient.left) ||
                       (client.bottom - client.top) != (oldClient.bottom - oldClient.top);
    if (window.visible && (sized || stateChanged)) {
        window.invalid = true;
    }
    host_.windowChanged(window);
    const HWND handle = window.handle;
    if (moved) {
        send(handle, WM_MOVE, 0, packPoint(client.left, client.top));
    }
    if (sized || stateChanged) {
        const WPARAM kind = minimized ? SIZE_MINIMIZED : (maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
        send(handle, WM_SIZE, kind, packPoint(client.right - client.left, client.bottom - client.top));
    }
}

// The WM_SIZING or WM_MOVING handler may rewrite `proposed` through the pointer, and what it
// leaves is placed. The window is looked up again afterwards because that handler may have
// destroyed it. A user move or size always ends the maximized and minimized states, and
// WM_EXITSIZEMOVE is sent even if the window is gone.
void Desktop::userMoveOrSize(HWND handle, RECT wanted, bool sizing, int edge)
{
    if (liveWindow(handle) == nullptr) {
        return;
    }
    send(handle, WM_ENTERSIZEMOVE, 0, 0);
    RECT proposed = wanted;
    send(handle, sizing ? WM_SIZING : WM_MOVING, sizing ? static_cast<WPARAM>(edge) : 0,
         reinterpret_cast<LPARAM>(&proposed));
    if (Window* window = liveWindow(handle)) {
        placeWindow(*window, proposed, false, false);
    }
    send(handle, WM_EXITSIZEMOVE, 0, 0);
}

// The host moved the window itself; the rectangle is taken as is and the maximized and minimized
// states are kept.
void Desktop::hostPlaced(HWND handle, RECT rect)
{
    if (Window* window = liveWindow(handle)) {
        placeWindow(*window, rect, window->maximized, window->minimized);
    }
}

// restoreRect is saved only from the normal state, so a window minimized from maximized keeps the
// rectangle it had before it was maximized.
void Desktop::minimize(HWND handle)
{
    Window* window = liveWindow(handle);
    if (window == nullptr || window->minimized) {
        return;
    }
    if (!window->maximized) {
        window->restoreRect = window->rect;
    }
    window->restoresMaximized = window->maximized;
    const RECT iconic{minimizedOrigin, minimizedOrigin, minimizedOrigin + 160, minimizedOrigin + 28};
    placeWindow(*window, iconic, false, true);
    if (active_ == handle) {
        setActive(nullptr);
    }
}

// Example: on a 1920 by 1080 screen with insets {4, 24, 4, 4}, the outer rectangle is {-4, -4,
// 1924, 1084} and the client area is {0, 20, 1920, 1080}.
void Desktop::maximize(HWND handle)
{
    Window* window = liveWindow(handle);
    if (window == nullptr || window->maximized) {
        return;
    }
    if (!window->minimized) {
        window->restoreRect = window->rect;
    }
    // The side frames hang over the screen edges; the caption stays on screen.
    const RECT insets = frameInsets(window->style);
    const SIZE screen = screenSize();
    const RECT full{-insets.left, -insets.left, screen.cx + insets.right, screen.cy + insets.bottom};
    placeWindow(*window, full, true, false);
    if (window->visible) {
        setActive(handle);
    }
}

void Desktop::restore(HWND handle)
{
    Window* window = liveWindow(handle);
    if (window == nullptr || (!window->minimized && !window->maximized)) {
        return;
    }
    // As in Win32, a window minimized while maximized comes back maximized;
    // restoring it once more brings back its normal rectangle.
    if (window->minimized && window->restoresMaximized) {
        window->restoresMaximized = false;
        maximize(handle);
        return;
    }
    // A window minimized from the normal state, or a maximized one, goes back to restoreRect.
    placeWindow(*window, window->restoreRect, false, false);
    if (window->visible) {
        setActive(handle);
    }
}

// The tests run in this order: outside the outer rectangle, inside the client area, then the
// frame. Example: for a sizable window at {0, 0, 200, 100} with insets {4, 24, 4, 4}, point (100,
// 10) is HTCAPTION, (2, 2) is HTTOPLEFT and (198, 50) is HTRIGHT.
int Desktop::hitTest(HWND handle, POINT p) const
{
    const Window* window = findWindow(handle);
    if (window == nullptr || window->destroyed || !window->visible) {
        return HTNOWHERE;
    }
    const RECT& r = window->rect;
    if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) {
        return HTNOWHERE;
    }
    const RECT client = clientOf(*window);
    if (p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom) {
        return HTCLIENT;
    }
    const RECT insets = frameInsets(window->style);
    const bool sizable = (window->style & WS_THICKFRAME) != 0;
    const bool left = p.x < r.left + insets.left;
    const bool right = p.x >= r.right - insets.right;
    const bool top = p.y < r.top + insets.left;  // the side frame's width, above the caption
    const bool bottom = p.y >= r.bottom - insets.bottom;
    if (!left && !right && !top && !bottom) {
        return HTCAPTION;
    }
    if (!sizable) {
        return HTBORDER;
    }
    if (top) {
        return left ? HTTOPLEFT : (right ? HTTOPRIGHT : HTTOP);
    }
    if (bottom) {
        return left ? HTBOTTOMLEFT : (right ? HTBOTTOMRIGHT : HTBOTTOM);
    }
    return left ? HTLEFT : HTRIGHT;
}

// Returns the visibility before the call. WM_SHOWWINDOW is sent before the host is told, and the
// window is looked up again afterwards because the handler may destroy it. SW_HIDE only hides and
// deactivates. Every other command shows the window first and then applies its state.
BOOL Desktop::showWindow(HWND handle, int command)
{
    Window* window = liveWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    const BOOL wasVisible = window->visible ? TRUE : FALSE;
    if (command == SW_HIDE) {
        if (window->visible) {
            window->visible = false;
            send(handle, WM_SHOWWINDOW, FALSE, 0);
            host_.windowChanged(*window);
            if (active_ == handle) {
                setActive(nullptr);
            }
        }
        return wasVisible;
    }
    if (!window->visible) {
        window->visible = true;
        window->invalid = true;
        send(handle, WM_SHOWWINDOW, TRUE, 0);
        if (Window* shown = liveWindow(handle)) {
            host_.windowChanged(*shown);
        }
    }
    switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        minimize(handle);
        break;
    case SW_SHOWMAXIMIZED:
        maximize(handle);
        setActive(handle);
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        restore(handle);
        setActive(handle);
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        break;
    default:  // SW_SHOW, SW_SHOWDEFAULT
        // Checked again because a handler run while showing may have destroyed the window.
        if (liveWindow(handle) != nullptr) {
            setActive(handle);
        }
        break;
    }
    return wasVisible;
}

// SWP_NOMOVE keeps the position, SWP_NOSIZE keeps the size, and a negative size counts as 0.
// Example: x=10, y=20, cx=300, cy=-5 gives {10, 20, 310, 20}. The window is hidden before placing
// and shown after, and activation follows unless SWP_NOACTIVATE.
BOOL Desktop::setWindowPos(HWND handle, int x, int y, int cx, int cy, UINT flags)
{
    Window* window = liveWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    RECT rect = window->rect;
    if ((flags & SWP_NOMOVE) == 0) {
        rect = RECT{x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)};
    }
    if ((flags & SWP_NOSIZE) == 0) {
        rect.right = rect.left + std::max(cx, 0);
        rect.bottom = rect.top + std::max(cy, 0);
    }
    const RECT& old = window->rect;
    const bool changed = rect.left != old.left || rect.top != old.top || rect.right != old.right || rect.bottom != old.bottom;
    if ((flags & SWP_HIDEWINDOW) != 0) {
        showWindow(handle, SW_HIDE);
    }
    if (changed) {
        if (Window* live = liveWindow(handle)) {
            // Placing a maximized window moves it but leaves it maximized
            // (WS_MAXIMIZE stays), as in Win32.
            placeWindow(*live, rect, live->maximized, false);
        }
    } else if ((flags & SWP_FRAMECHANGED) != 0) {
        // Nothing moved, but the frame changed, so the host is still told.
        host_.windowChanged(*window);
    }
    if ((flags & SWP_SHOWWINDOW) != 0) {
        showWindow(handle, (flags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
    } else if ((flags & SWP_NOACTIVATE) == 0) {
        const Window* live = liveWindow(handle);
        if (live != nullptr && live->visible && !live->minimized) {
            setActive(handle);
        }
    }
    // The result tells whether the window survived the messages sent along the way.
    return liveWindow(handle) != nullptr ? TRUE : FALSE;
}

}  // namespace desktop

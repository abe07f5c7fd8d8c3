// user32: window classes, windows, styles and placement.
#include "winapi/CallLog.h"

using desktop::Desktop;
using desktop::logCall;

namespace tovi::winapi {

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpwcx)
{
    logCall("RegisterClassExA");
    return Desktop::instance().registerClass(lpwcx);
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE)
{
    logCall("UnregisterClassA");
    return Desktop::instance().unregisterClass(lpClassName);
}

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND, HMENU, HINSTANCE, LPVOID)
{
    // The parent, menu, instance and creation parameter are dropped. Only the styles, class, title
    // and geometry reach the desktop, and the extended style is left out of the log.
    logCall("CreateWindowExA", static_cast<long long>(dwStyle), X, Y, nWidth, nHeight);
    return Desktop::instance().createWindow(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight);
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    logCall("DestroyWindow", hWnd);
    return Desktop::instance().destroyWindow(hWnd);
}

BOOL WINAPI IsWindow(HWND hWnd)
{
    return Desktop::instance().liveWindow(hWnd) != nullptr ? TRUE : FALSE;
}

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex)
{
    // The desktop's value is narrowed to LONG here; GetWindowLongPtrA returns it whole.
    return static_cast<LONG>(Desktop::instance().getLong(hWnd, nIndex));
}

LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong)
{
    // The new value is made unsigned before logging, so a style of -1 logs as 4294967295 rather
    // than as a negative number.
    logCall("SetWindowLongA", nIndex, static_cast<long long>(static_cast<DWORD>(dwNewLong)));
    return static_cast<LONG>(Desktop::instance().setLong(hWnd, nIndex, dwNewLong));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex)
{
    return Desktop::instance().getLong(hWnd, nIndex);
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    logCall("SetWindowLongPtrA", nIndex);
    // Only the index is logged; the pointer-sized value is not formatted.
    return Desktop::instance().setLong(hWnd, nIndex, dwNewLong);
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    logCall("ShowWindow", hWnd, nCmdShow);
    return Desktop::instance().showWindow(hWnd, nCmdShow);
}

BOOL WINAPI IsWindowVisible(HWND hWnd)
{
    const desktop::Window* w = Desktop::instance().liveWindow(hWnd);
    // A handle that is not a live window reads as hidden rather than failing. IsIconic and
    // IsZoomed below do the same.
    return w != nullptr && w->visible ? TRUE : FALSE;
}

BOOL WINAPI IsIconic(HWND hWnd)
{
    const desktop::Window* w = Desktop::instance().liveWindow(hWnd);
    return w != nullptr && w->minimized ? TRUE : FALSE;
}

BOOL WINAPI IsZoomed(HWND hWnd)
{
    const desktop::Window* w = Desktop::instance().liveWindow(hWnd);
    return w != nullptr && w->maximized ? TRUE : FALSE;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND, int X, int Y, int cx, int cy, UINT uFlags)
{
    logCall("SetWindowPos", hWnd, X, Y, cx, cy, uFlags);
    // The insert-after window is ignored, so the Z order never changes. The flags are passed on
    // unchanged.
    return Desktop::instance().setWindowPos(hWnd, X, Y, cx, cy, uFlags);
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    const desktop::Window* w = Desktop::instance().liveWindow(hWnd);
    if (w == nullptr || lpRect == nullptr) {
        return FALSE;
    }
    *lpRect = w->rect;
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect)
{
    Desktop& d = Desktop::instance();
    if (d.liveWindow(hWnd) == nullptr || lpRect == nullptr) {
        return FALSE;
    }
    const RECT c = d.clientRectOnScreen(hWnd);
    *lpRect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu)
{
    if (lpRect == nullptr) {
        return FALSE;
    }
    // The rectangle grows by the frame insets of the given style, plus 20 pixels at the top when
    // there is a menu. With all insets zero and a menu, (0,0,640,480) becomes (0,-20,640,480).
    const RECT insets = desktop::frameInsets(dwStyle);
    lpRect->left -= insets.left;
    lpRect->top -= insets.top + (bMenu ? 20 : 0);
    lpRect->right += insets.right;
    lpRect->bottom += insets.bottom;
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    Desktop& d = Desktop::instance();
    if (d.liveWindow(hWnd) == nullptr || lpPoint == nullptr) {
        return FALSE;
    }
    const RECT c = d.clientRectOnScreen(hWnd);
    // The client area's screen origin is added here and subtracted in ScreenToClient, so each call
    // undoes the other.
    lpPoint->x += c.left;
    lpPoint->y += c.top;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    Desktop& d = Desktop::instance();
    if (d.liveWindow(hWnd) == nullptr || lpPoint == nullptr) {
        return FALSE;
    }
    const RECT c = d.clientRectOnScreen(hWnd);
    lpPoint->x -= c.left;
    lpPoint->y -= c.top;
    return TRUE;
}

int WINAPI GetSystemMetrics(int nIndex)
{
    const SIZE screen = Desktop::instance().screenSize();
    // Only the screen width and height are answered; every other metric reads 0.
    switch (nIndex) {
    case SM_CXSCREEN:
        return screen.cx;
    case SM_CYSCREEN:
        return screen.cy;
    default:
        return 0;
    }
}

HWND WINAPI GetActiveWindow()
{
    return Desktop::instance().activeWindow();
}

HWND WINAPI GetForegroundWindow()
{
    // There is no foreground window apart from the active one, so both calls return the same
    // handle.
    return Desktop::instance().activeWindow();
}

}  // namespace tovi::winapi

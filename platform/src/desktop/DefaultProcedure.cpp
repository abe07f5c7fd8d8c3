// What DefWindowProcA does for the messages a window leaves to it.

#include "desktop/Desktop.h"

namespace desktop {

LRESULT Desktop::defaultProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = liveWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    switch (message) {
    case WM_CLOSE:
        destroyWindow(handle);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            send(handle, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            minimize(handle);
            break;
        case SC_MAXIMIZE:
            maximize(handle);
            break;
        case SC_RESTORE:
            restore(handle);
            break;
        case SC_MOVE:
        case SC_SIZE:
            tracking_ = handle;
            trackingSizes_ = (wParam & 0xFFF0) == SC_SIZE;
            host_.moveOrSizeRequested(*window, trackingSizes_);
            break;
        case SC_KEYMENU:
            if (lParam == ' ') {
                host_.systemMenuRequested(*window);
            }
            break;
        default:
            break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        if ((lParam & (1 << 29)) != 0) {
            if (wParam == VK_F4) {
                send(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
            } else if (wParam == VK_SPACE) {
                send(handle, WM_SYSCOMMAND, SC_KEYMENU, ' ');
            }
        } else if (wParam == VK_F10 && keyIsDown(VK_SHIFT)) {
            send(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), -1);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_APPS) {
            send(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), -1);
        }
        return 0;
    case WM_CONTEXTMENU:
        // Shift+F10 and the Menu key ask for a context menu; a window that
        // has none of its own gets its system menu, drawn where the window
        // manager may keep Alt+Space for itself.
        if (lParam == -1) {
            send(handle, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        }
        return 0;
    case WM_PAINT:
        window->invalid = false;
        return 0;
    case WM_SETCURSOR:
        // Over the frame the system shows its own pointer; over the client
        // area a window without a class cursor keeps whatever it set.
        if (LOWORD(lParam) != HTCLIENT) {
            setCursor(arrow_);
            return TRUE;
        }
        return FALSE;
    case WM_NCHITTEST:
        return hitTest(handle, POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
    default:
        return 0;
    }
}

}  // namespace desktop

// user32: the message queue, sending, dispatching, default processing, painting state.
#include "winapi/CallLog.h"

using desktop::Desktop;
using desktop::logCall;

namespace tovi::winapi {

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    return Desktop::instance().peekMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg);
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg)
{
    // Character messages are not produced: nothing here reads them.
    if (lpMsg == nullptr) {
        // A null message is not translated.
        return FALSE;
    }
    const UINT m = lpMsg->message;
    // Only the four key messages answer TRUE; every other message answers FALSE.
    return m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP || m == WM_SYSKEYUP ? TRUE : FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg)
{
    return Desktop::instance().dispatch(lpMsg);
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return Desktop::instance().send(hWnd, Msg, wParam, lParam);
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    Desktop& d = Desktop::instance();
    // A null window passes, as a message for the thread. A handle that is not a live window is
    // refused with FALSE and nothing is queued.
    if (hWnd != nullptr && d.liveWindow(hWnd) == nullptr) {
        return FALSE;
    }
    d.post(hWnd, Msg, wParam, lParam);
    return TRUE;
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return Desktop::instance().defaultProcedure(hWnd, Msg, wParam, lParam);
}

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT*, BOOL)
{
    // The rectangle and the erase flag are ignored. The whole window is marked through the same
    // desktop call as ValidateRect, with the flag false.
    return Desktop::instance().validate(hWnd, false);
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT*)
{
    // Validation is logged; InvalidateRect, above, is not.
    logCall("ValidateRect", hWnd);
    return Desktop::instance().validate(hWnd, true);
}

}  // namespace tovi::winapi

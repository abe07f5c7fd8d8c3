// The thread's message queue: posting, sending, peeking, dispatch and the paint
// state.

#include "desktop/Desktop.h"

namespace desktop {

namespace {

bool inFilter(UINT message, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

}  // namespace

void Desktop::post(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (handle != nullptr && liveWindow(handle) == nullptr) {
        return;
    }
    queue_.push_back(MSG{handle, message, wParam, lParam, 0, POINT{0, 0}});
}

LRESULT Desktop::send(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = liveWindow(handle);
    if (window == nullptr || window->procedure == nullptr) {
        return 0;
    }
    return window->procedure(handle, message, wParam, lParam);
}

BOOL Desktop::peekMessage(MSG* message, HWND filter, UINT first, UINT last, UINT remove)
{
    if (message == nullptr) {
        return FALSE;
    }
    host_.pollInput();
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if ((filter == nullptr || it->hwnd == filter) && inFilter(it->message, first, last)) {
            *message = *it;
            if ((remove & PM_REMOVE) != 0) {
                queue_.erase(it);
            }
            return TRUE;
        }
    }
    // WM_PAINT comes only when nothing else is queued, and keeps coming until
    // the window is validated.
    if (inFilter(WM_PAINT, first, last)) {
        for (HWND handle : order_) {
            const Window* window = findWindow(handle);
            if (!window->destroyed && window->visible && window->invalid && !window->minimized &&
                (filter == nullptr || filter == handle)) {
                *message = MSG{handle, WM_PAINT, 0, 0, 0, POINT{0, 0}};
                return TRUE;
            }
        }
    }
    return FALSE;
}

LRESULT Desktop::dispatch(const MSG* message)
{
    if (message == nullptr) {
        return 0;
    }
    return send(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL Desktop::validate(HWND handle, bool valid)
{
    Window* window = liveWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    window->invalid = !valid && window->visible;
    return TRUE;
}

}  // namespace desktop

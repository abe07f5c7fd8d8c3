// The thread's message queue: posting, sending, peeking, dispatch and the paint
// state.

#include "desktop/Desktop.h"

#include <algorithm>

namespace desktop {

namespace {

bool inFilter(UINT message, UINT first, UINT last)
{
    // A range of 0..0 takes every message; any other range is inclusive at both ends.
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

}  // namespace

void Desktop::post(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null handle makes a thread message, which is always queued; a message for a missing or
    // destroyed window is dropped.
    if (handle != nullptr && liveWindow(handle) == nullptr) {
        return;
    }
    queue_.push_back(Queued{MSG{handle, message, wParam, lParam, 0, POINT{0, 0}}});
}

void Desktop::postKey(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, int virtualKey, bool down)
{
    const Queued queued{MSG{handle, message, wParam, lParam, 0, POINT{0, 0}}, virtualKey & 0xFF, down};
    // queuedKeys_ changes now, so keyIsDownAfterQueue sees where the whole burst ends; keys_
    // changes only when the message is taken.
    queuedKeys_[static_cast<std::size_t>(queued.virtualKey)] = down;
    if (handle != nullptr && liveWindow(handle) == nullptr) {
        takeKey(queued);  // nobody to tell, but the key is down or up all the same
        return;
    }
    queue_.push_back(queued);
}

bool Desktop::windowMessagesQueued() const
{
    // Thread messages, with a null hwnd, do not count.
    return std::any_of(queue_.begin(), queue_.end(), [](const Queued& q) { return q.message.hwnd != nullptr; });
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
    // The host turns pending input into messages first, so this same call can return them.
    host_.pollInput();
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        const MSG& queued = it->message;
        // The first match in queue order is returned; earlier messages that do not match stay
        // where they are.
        if ((filter == nullptr || queued.hwnd == filter) && inFilter(queued.message, first, last)) {
            *message = queued;
            if ((remove & PM_REMOVE) != 0) {
                // The key state changes only on removal. A PM_NOREMOVE peek leaves keys_ as it was
                // and leaves the message for the next peek.
                takeKey(*it);
                queue_.erase(it);
            }
            return TRUE;
        }
    }
    // WM_PAINT comes only when nothing else is queued, and keeps coming until
    // the window is validated.
    if (inFilter(WM_PAINT, first, last)) {
        // WM_PAINT is never queued: it goes to the first invalid, visible, unminimized window in
        // creation order, and it comes again on every peek, with or without PM_REMOVE, until the
        // window is validated.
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
    // A hidden window never becomes invalid, so invalidating it produces no WM_PAINT.
    window->invalid = !valid && window->visible;
    return TRUE;
}

}  // namespace desktop

// The active window and those who watch it.

#include "desktop/Desktop.h"

namespace desktop {

int Desktop::addActivationObserver(HWND handle, ActivationObserver observer)
{
    observers_.push_back(Observer{++lastObserver_, handle, std::move(observer)});
    return lastObserver_;
}

void Desktop::removeActivationObserver(int id)
{
    std::erase_if(observers_, [id](const Observer& o) { return o.id == id; });
}

void Desktop::notifyActivation(HWND handle, bool active)
{
    // Copy first: an observer may remove itself.
    const std::vector<Observer> current = observers_;
    for (const Observer& o : current) {
        if (o.window == handle) {
            o.observer(active);
        }
    }
}

void Desktop::setActive(HWND handle)
{
    if (active_ == handle) {
        return;
    }
    const HWND previous = active_;
    active_ = handle;
    // As in Win32 the high word of wParam carries the minimized state of the
    // window told, so a window minimized while active hears WA_INACTIVE with a
    // non-zero wParam.
    const auto activation = [this](HWND window, WORD state) {
        const Window* w = findWindow(window);
        return MAKEWPARAM(state, w != nullptr && w->minimized ? 1 : 0);
    };
    if (previous != nullptr && liveWindow(previous) != nullptr) {
        send(previous, WM_ACTIVATE, activation(previous, WA_INACTIVE), reinterpret_cast<LPARAM>(handle));
        notifyActivation(previous, false);
    }
    if (handle != nullptr) {
        send(handle, WM_ACTIVATE, activation(handle, WA_ACTIVE), reinterpret_cast<LPARAM>(previous));
        notifyActivation(handle, true);
    }
}

void Desktop::activate(HWND handle)
{
    if (handle != nullptr) {
        const Window* window = liveWindow(handle);
        if (window == nullptr || !window->visible) {
            return;
        }
    }
    setActive(handle);
}

}  // namespace desktop

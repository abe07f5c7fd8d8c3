/*
 * Keeps the SDL window of each model window by handle, finds one by handle or, with a linear scan,
 * by SDL id, and closes the shared system menu when the window it covers goes.
 */
#include "sdl2/HostWindows.h"

namespace sdlhost {

HostWindow* HostWindows::find(HWND handle) const
{
    const auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second.get();
}

HWND HostWindows::handleOf(Uint32 id) const
{
    for (const auto& [handle, window] : windows_) {
        if (window->id() == id) {
            return handle;
        }
    }
    return nullptr;
}

HostWindow& HostWindows::add(HWND handle, std::unique_ptr<HostWindow> window)
{
    // A window already held for the handle is replaced, and the old one is destroyed.
    return *(windows_[handle] = std::move(window));
}

void HostWindows::remove(HWND handle)
{
    // Closed before erasing, so the menu is not left open over a window that is gone.
    if (menu_.isOpenFor(handle)) {
        menu_.close();
    }
    windows_.erase(handle);
}

void HostWindows::render(HWND handle)
{
    HostWindow* window = find(handle);
    const desktop::Window* w = desktop::Desktop::instance().liveWindow(handle);
    // Nothing is drawn unless both the SDL window and the model's live window exist.
    if (window != nullptr && w != nullptr) {
        window->render(*w, menuOver(handle));
    }
}

} // namespace sdlhost

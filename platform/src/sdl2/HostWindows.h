#pragma once

// The SDL windows of the model's windows, found by handle or by SDL's id,
// and the system menu drawn over one of them.

#include "sdl2/HostWindow.h"
#include "sdl2/SystemMenuOverlay.h"

#include <map>
#include <memory>

namespace sdlhost {

class HostWindows {
public:
    HostWindow* find(HWND handle) const;
    HWND handleOf(Uint32 id) const; // null for a window that is not ours
    HostWindow& add(HWND handle, std::unique_ptr<HostWindow> window);
    void remove(HWND handle);
    void clear() { windows_.clear(); }
    const std::map<HWND, std::unique_ptr<HostWindow>>& all() const { return windows_; }

    SystemMenuOverlay& menu() { return menu_; }
    const SystemMenuOverlay* menuOver(HWND handle) const { return menu_.isOpenFor(handle) ? &menu_ : nullptr; }
    // Shows the window's picture again, with the menu when it is open over it.
    void render(HWND handle);

private:
    std::map<HWND, std::unique_ptr<HostWindow>> windows_;
    SystemMenuOverlay menu_;
};

} // namespace sdlhost

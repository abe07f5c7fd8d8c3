// Moving and sizing a window with the arrow keys after "Move" or "Size" of the
// system menu.

#include "desktop/Desktop.h"

#include <algorithm>

namespace desktop {

bool Desktop::trackingKey(int virtualKey)
{
    const Window* window = liveWindow(tracking_);
    if (window == nullptr) {
        tracking_ = nullptr;
        return false;
    }
    constexpr LONG step = 8;
    LONG dx = 0;
    LONG dy = 0;
    switch (virtualKey) {
    case VK_LEFT: dx = -step; break;
    case VK_RIGHT: dx = step; break;
    case VK_UP: dy = -step; break;
    case VK_DOWN: dy = step; break;
    case VK_RETURN:
    case VK_ESCAPE:
        tracking_ = nullptr;
        return true;
    default:
        return true;  // the tracking loop swallows every other key
    }
    const HWND handle = tracking_;
    RECT r = window->rect;
    if (trackingSizes_) {
        r.right = std::max(r.left + 1, r.right + dx);
        r.bottom = std::max(r.top + 1, r.bottom + dy);
    } else {
        r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
    userMoveOrSize(handle, r, trackingSizes_, WMSZ_BOTTOMRIGHT);
    return true;
}

}  // namespace desktop

// Pixels shown in a window's client area. The model keeps no copy: the frame
// goes to the host at its own size, and the host's renderer stretches it.

#include "desktop/Desktop.h"

namespace desktop {

bool Desktop::present(HWND handle, const PresentedFrame& frame)
{
    Window* window = liveWindow(handle);
    if (window == nullptr || frame.pixels == nullptr || frame.width < 0 || frame.height < 0) {
        return false;
    }
    host_.windowPresented(*window, frame);
    return true;
}

}  // namespace desktop

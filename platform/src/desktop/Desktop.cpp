// The desktop's lifetime: the one instance, reset, and handle numbering.

#include "desktop/Desktop.h"
#include "desktop/Handles.h"

namespace desktop {

Desktop& Desktop::instance()
{
    static Desktop desktop(linkedHost());
    return desktop;
}

Desktop::Desktop(Host& host) : host_(host)
{
    reset();
}

void Desktop::reset()
{
    classes_.clear();
    windows_.clear();
    order_.clear();
    menus_.clear();
    cursors_.clear();
    contexts_.clear();
    brushes_.clear();
    queue_.clear();
    observers_.clear();
    active_ = nullptr;
    capture_ = nullptr;
    tracking_ = nullptr;
    keys_.fill(false);
    queuedKeys_.fill(false);
    log_.clear();
    logging_ = false;
    arrow_ = asHandle<HCURSOR>(nextHandle());
    cursors_[arrow_] = Cursor{arrow_, true, false};
    cursor_ = arrow_;
    stockBrush_ = asHandle<HGDIOBJ>(nextHandle());
    brushes_[stockBrush_] = RGB(255, 255, 255);
}

std::uintptr_t Desktop::nextHandle()
{
    // Handles are never reused, so a stale one always fails harmlessly.
    ++lastHandle_;
    return 0x10000 + lastHandle_ * 4;
}

}  // namespace desktop

// Cursors, the current pointer and the mouse capture.

#include "desktop/Desktop.h"
#include "desktop/Handles.h"

namespace desktop {

const Cursor* Desktop::findCursor(HCURSOR handle) const
{
    // Returns null for any handle not made here or already destroyed.
    const auto it = cursors_.find(handle);
    return it == cursors_.end() ? nullptr : &it->second;
}

const Cursor* Desktop::currentCursor() const
{
    return findCursor(cursor_);
}

HCURSOR Desktop::sharedCursor(LPCSTR name)
{
    // String names are refused. Of the integer resource names, only IDC_ARROW gives a cursor.
    if (!IS_INTRESOURCE(name)) {
        return nullptr;  // no cursor resources of our own
    }
    if (name == IDC_ARROW) {
        return arrow_;
    }
    return nullptr;
}

HCURSOR Desktop::createCursor(int width, int height, const void* andMask, const void* xorMask)
{
    if (width <= 0 || height <= 0 || andMask == nullptr || xorMask == nullptr) {
        return nullptr;
    }
    // Rows of monochrome bits, each padded to a 16-bit boundary.
    const int rowBytes = ((width + 15) / 16) * 2;
    const auto* andBits = static_cast<const unsigned char*>(andMask);
    const auto* xorBits = static_cast<const unsigned char*>(xorMask);
    bool invisible = true;
    for (int y = 0; y < height && invisible; ++y) {
        for (int x = 0; x < width; ++x) {
            const int byte = y * rowBytes + x / 8;
            const int bit = 7 - x % 8;
            // A pixel shows unless its AND bit is 1 and its XOR bit 0, which leaves the screen as
            // it was. The first pixel that shows ends both loops, so only a fully transparent mask
            // makes the cursor invisible.
            if (((andBits[byte] >> bit) & 1) == 0 || ((xorBits[byte] >> bit) & 1) != 0) {
                invisible = false;
                break;
            }
        }
    }
    const HCURSOR handle = asHandle<HCURSOR>(nextHandle());
    cursors_[handle] = Cursor{handle, false, invisible};
    return handle;
}

BOOL Desktop::destroyCursor(HCURSOR handle)
{
    const auto it = cursors_.find(handle);
    if (it == cursors_.end()) {
        return FALSE;
    }
    // Shared cursors report success but are kept, so IDC_ARROW stays usable.
    if (it->second.shared) {
        return TRUE;
    }
    cursors_.erase(it);
    // Destroying the current cursor leaves none shown, and the host is told of it.
    if (cursor_ == handle) {
        cursor_ = nullptr;
        host_.cursorChanged(nullptr);
    }
    return TRUE;
}

HCURSOR Desktop::setCursor(HCURSOR handle)
{
    const HCURSOR previous = cursor_;
    // Null hides the pointer. An unknown handle fails with null and changes nothing.
    if (handle != nullptr && findCursor(handle) == nullptr) {
        return nullptr;
    }
    // The host hears only of a real change.
    if (handle != previous) {
        cursor_ = handle;
        host_.cursorChanged(findCursor(handle));
    }
    return previous;
}

HWND Desktop::setCapture(HWND handle)
{
    const HWND previous = capture_;
    // A window that is not alive leaves the capture as it was, yet the previous holder is still
    // returned.
    if (liveWindow(handle) == nullptr) {
        return previous;
    }
    capture_ = handle;
    // The window losing capture gets WM_CAPTURECHANGED with the new holder in lParam. Taking
    // capture again sends no message, though the host is still told.
    if (previous != nullptr && previous != handle) {
        send(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
    }
    host_.captureChanged(capture_);
    return previous;
}

BOOL Desktop::releaseCapture()
{
    const HWND previous = capture_;
    capture_ = nullptr;
    // With nothing captured, no message is sent and the host is not told, yet the call still
    // reports success.
    if (previous != nullptr) {
        send(previous, WM_CAPTURECHANGED, 0, 0);
        host_.captureChanged(nullptr);
    }
    return TRUE;
}

}  // namespace desktop

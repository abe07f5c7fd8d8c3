// Device contexts, brushes and the one drawing call the programs make.

#include "desktop/Desktop.h"
#include "desktop/Handles.h"

#include <algorithm>

namespace desktop {

// Each call makes a new context handle with the stock brush selected. A window may hold any number
// of them, and a handle is never given out twice.
HDC Desktop::getDC(HWND handle)
{
    if (liveWindow(handle) == nullptr) {
        return nullptr;
    }
    const HDC dc = asHandle<HDC>(nextHandle());
    contexts_[dc] = DeviceContext{handle, stockBrush_};
    return dc;
}

int Desktop::releaseDC(HWND handle, HDC dc)
{
    const auto it = contexts_.find(dc);
    // A context released with a window other than the one it was got for stays open, and the call
    // returns 0.
    if (it == contexts_.end() || it->second.window != handle) {
        return 0;
    }
    contexts_.erase(it);
    return 1;
}

HBRUSH Desktop::createSolidBrush(COLORREF colour)
{
    const HBRUSH brush = asHandle<HBRUSH>(nextHandle());
    // The top byte is dropped, so the stored colour is always 0x00BBGGRR.
    brushes_[brush] = colour & 0x00FFFFFFu;
    return brush;
}

HGDIOBJ Desktop::selectObject(HDC dc, HGDIOBJ object)
{
    const auto it = contexts_.find(dc);
    // Only brushes can be selected; an unknown context or object returns null and changes nothing.
    // The first selection returns the stock brush.
    if (it == contexts_.end() || !brushes_.contains(object)) {
        return nullptr;
    }
    const HGDIOBJ previous = it->second.brush;
    it->second.brush = object;
    return previous;
}

BOOL Desktop::rectangle(HDC dc, int left, int top, int right, int bottom)
{
    const auto it = contexts_.find(dc);
    if (it == contexts_.end()) {
        return FALSE;
    }
    Window* window = liveWindow(it->second.window);
    const auto brush = brushes_.find(it->second.brush);
    // A brush deleted while still selected makes drawing fail here.
    if (window == nullptr || brush == brushes_.end()) {
        return FALSE;
    }
    // COLORREF is 0x00BBGGRR; the client pixels are 0x00RRGGBB.
    const COLORREF c = brush->second;
    // For example, RGB(255, 0, 0) = 0x000000FF becomes fill 0x00FF0000.
    const std::uint32_t fill = ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    const std::uint32_t outline = 0;  // the default pen is black
    host_.windowRectangle(*window, RECT{left, top, right, bottom}, fill, outline);
    return TRUE;
}

BOOL Desktop::deleteObject(HGDIOBJ object)
{
    // The stock brush is never erased, so contexts that still select it keep drawing; deleting it
    // reports success anyway.
    if (object == stockBrush_) {
        return TRUE;
    }
    return brushes_.erase(object) != 0 ? TRUE : FALSE;
}

}  // namespace desktop

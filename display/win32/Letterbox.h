#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tovi {

// The largest rectangle of a width x height picture's aspect ratio that fits
// an area of areaWidth x areaHeight, centred in it (odd leftovers put the
// extra pixel right and below). Empty when the picture or the area is.
// The display's letterbox and our Direct3D stand-in's fullscreen mode both
// show a picture this way, so it lives in this header alone.
inline RECT letterboxRect(long areaWidth, long areaHeight, long width, long height)
{
    RECT fit{0, 0, 0, 0};
    if (areaWidth <= 0 || areaHeight <= 0 || width <= 0 || height <= 0) {
        return fit;
    }
    long long fitWidth = areaWidth;
    long long fitHeight = areaHeight;
    // Whichever side is the tighter fit decides the scale; 64-bit products
    // cannot overflow for any window or display size.
    if (static_cast<long long>(areaWidth) * height > static_cast<long long>(areaHeight) * width) {
        fitWidth = static_cast<long long>(width) * areaHeight / height;
    } else {
        fitHeight = static_cast<long long>(height) * areaWidth / width;
    }
    fit.left = static_cast<LONG>((areaWidth - fitWidth) / 2);
    fit.top = static_cast<LONG>((areaHeight - fitHeight) / 2);
    fit.right = fit.left + static_cast<LONG>(fitWidth);
    fit.bottom = fit.top + static_cast<LONG>(fitHeight);
    return fit;
}

} // namespace tovi

#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tovi {

// The largest rectangle of a width x height picture's aspect ratio that fits
// an area of areaWidth x areaHeight, centred in it (odd leftovers put the
// extra pixel right and below). Empty when the picture or the area is.
RECT letterboxRect(int areaWidth, int areaHeight, int width, int height);

} // namespace tovi

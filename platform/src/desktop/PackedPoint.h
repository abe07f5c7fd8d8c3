#pragma once

// A point as mouse messages, WM_MOVE and WM_SIZE carry it in lParam: two
// signed 16-bit halves.

#include <windows.h>

#include <cstdint>

namespace desktop {

inline LPARAM packPoint(LONG x, LONG y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<std::uint16_t>(x)),
                      static_cast<WORD>(static_cast<std::uint16_t>(y)));
}

} // namespace desktop

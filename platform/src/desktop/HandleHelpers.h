#pragma once

// Small helpers shared by the desktop model's files; not for use outside it.

#include <windows.h>

#include <cstdint>

namespace desktop {

// Our handles are numbers dressed as the pointer types Win32 declares.
template <typename Handle>
Handle asHandle(std::uintptr_t value)
{
    return reinterpret_cast<Handle>(value);
}

// A point as WM_MOVE and WM_SIZE carry it: two signed 16-bit halves.
inline LPARAM packPoint(LONG x, LONG y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<std::uint16_t>(x)), static_cast<WORD>(static_cast<std::uint16_t>(y)));
}

}  // namespace desktop

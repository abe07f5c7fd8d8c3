#pragma once

// How the desktop model makes its handles; not for use outside it.

#include <windows.h>

#include <cstdint>

namespace desktop {

// Our handles are numbers dressed as the pointer types Win32 declares.
template <typename Handle>
Handle asHandle(std::uintptr_t value)
{
    return reinterpret_cast<Handle>(value);
}

} // namespace desktop

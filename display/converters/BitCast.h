#pragma once

#include <cstring>
#include <type_traits>

namespace tovi {

// The bits of one value read as another type of the same size. std::bit_cast
// where the standard library has it; some (libc++ 13, the web build's) do not.
template <typename To, typename From>
inline To bitCast(const From& from)
{
    static_assert(sizeof(To) == sizeof(From));
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

} // namespace tovi

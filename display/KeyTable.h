#pragma once

#include <array>
#include <cstdint>

namespace tovi {

// Key codes that listeners receive, indexed by Win32 virtual-key code: the
// virtual-key code itself, except for twelve keys that arrive with the code
// of their character (and minus, which arrives as 108).
inline constexpr std::array<std::int32_t, 256> keyTable = [] {
    std::array<std::int32_t, 256> table{};
    for (int k = 0; k < 256; ++k) {
        table[static_cast<std::size_t>(k)] = k;
    }
    table[13] = 10;   // Enter
    table[45] = 155;  // Insert
    table[46] = 127;  // Delete
    table[186] = 59;  // semicolon
    table[187] = 61;  // equals
    table[188] = 44;  // comma
    table[189] = 108; // minus
    table[190] = 46;  // period
    table[191] = 47;  // slash
    table[219] = 91;  // left bracket
    table[220] = 92;  // backslash
    table[221] = 93;  // right bracket
    return table;
}();

} // namespace tovi

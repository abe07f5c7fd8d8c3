#pragma once

#include "display/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The row conversions behind the converters, one table per instruction set.
// Every table gives the same bits as the scalar one on every row length and
// alignment; the vector rows convert what they can in whole vector groups and
// hand the rest of the row to a narrower table.
//
// The vector rows turn float channels into 8 bits without comparisons: adding
// 1.0 leaves the eight top fraction bits of every value in [0, 1) at bits
// 15-22; shifting the sum's bits arithmetically by 15 and subtracting 0x7F00
// gives the channel, while every sum from 2.0 up (values from 0x3F7FFFFF up,
// +inf and positive NaN) comes out above 255 and every sum below 1.0 or with
// the sign set (the non-positive values and negative NaN) comes out negative.
// The saturating packs then clamp to 0 and 255. The 5- and 6-bit channels are
// the top bits of the 8-bit ones.
namespace tovi::rows {

// Converts one row: reads exactly count source pixels and writes exactly count
// destination pixels, packed, from the first pixel's byte addresses.
using Row = void (*)(const unsigned char* source, unsigned char* destination, std::uint32_t count);

// Unknown (0) up to XBGRFFFF (9): the destinations of one source.
inline constexpr std::size_t formatSlots = XBGRFFFF + 1;
inline constexpr std::size_t pairSlots = 2 * formatSlots;

// Where the pair's row lies in a table: the destinations from XBGRFFFF first,
// then those from XRGB8888, in format order. Negative for every pair without
// a row (any value may arrive, not only the enumerators).
constexpr std::ptrdiff_t pairSlot(PixelFormat source, PixelFormat destination)
{
    const auto slot = static_cast<std::uint32_t>(destination);
    if (slot == Unknown || slot >= formatSlots) {
        return -1;
    }
    if (source == XBGRFFFF) {
        return static_cast<std::ptrdiff_t>(slot);
    }
    if (source == XRGB8888) {
        return static_cast<std::ptrdiff_t>(formatSlots + slot);
    }
    return -1;
}

// The rows of one instruction set, by pairSlot; the slots of Unknown are empty.
using RowTable = Row[pairSlots];

// The table's row for the pair, or null when the pair has none.
inline Row findRow(const RowTable& rows, PixelFormat source, PixelFormat destination)
{
    const std::ptrdiff_t slot = pairSlot(source, destination);
    return slot < 0 ? nullptr : rows[slot];
}

// The block copies, the same on every instruction set: everything is copied,
// the unused part of each pixel included.
template <std::size_t pixelBytes>
void copyPixels(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    if (count != 0) {
        std::memcpy(destination, source, pixelBytes * count);
    }
}

// Every row file defines the sixteen conversions under these names and ends
// with its table, laid out here once: from XBGRFFFF, then from XRGB8888, to
// Unknown, XRGB8888, XBGR8888, RGB888, BGR888, RGB565, BGR565, XRGB1555,
// XBGR1555 and XBGRFFFF.
#define TOVI_ROW_TABLE(name)                                                                           \
    constinit const RowTable name = {                                                                  \
        nullptr,       floatToXrgb8888, floatToXbgr8888, floatToRgb888,   floatToBgr888,                \
        floatToRgb565, floatToBgr565,   floatToXrgb1555, floatToXbgr1555, copyPixels<16>,               \
        nullptr,       copyPixels<4>,   intToXbgr8888,   intToRgb888,     intToBgr888,                  \
        intToRgb565,   intToBgr565,     intToXrgb1555,   intToXbgr1555,   intToFloat,                   \
    }

extern const RowTable scalarRows;

// SSE2 is the x86-64 baseline (the 32-bit build enables it); WebAssembly's
// SIMD runs the same rows through the compiler's SSE2 translation.
#if defined(__SSE2__)
#define TOVI_HAS_SSE2_ROWS 1
extern const RowTable sse2Rows;
#endif

// AVX2, for the processors that have it.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define TOVI_HAS_AVX2_ROWS 1
extern const RowTable avx2Rows;
#endif

// The table of the widest instruction set this processor runs. It asks the
// processor each time: call it once and keep the rows.
const RowTable& fastestRows();

} // namespace tovi::rows

/*
 * Gives the convert bodies of the eighteen converter classes. The two same-format pairs copy the
 * row as raw bytes, 16 per XBGRFFFF pixel and 4 per XRGB8888 pixel. The other sixteen cast the
 * untyped pointers to bytes and pass them, with count, to the rowpaths function of the same pair,
 * which picks the instruction set and keeps the shared channel rules. None of these classes holds
 * state, and their begin and end are empty, so a convert call gives the same result whether or not
 * they bracket it.
 */
#include "display/converters/Converters.h"

#include "display/converters/RowPaths.h"

#include <cstring>

namespace tovi {

namespace {
// The row functions take byte pointers because they reach every pixel through memcpy at any
// alignment; the const overload keeps the source read-only.
const unsigned char* bytes(const void* p)
{
    return static_cast<const unsigned char*>(p);
}
unsigned char* bytes(void* p)
{
    return static_cast<unsigned char*>(p);
}
} // namespace

void XBGRFFFFToXBGRFFFFConverter::convert(const void* source, void* destination, std::uint32_t count) const
{
    // Everything is copied, the unused part of each pixel included.
    if (count != 0) {
        // The size is computed in std::size_t before the multiply, so where size_t is 64 bits a
        // count of 300,000,000 gives 4,800,000,000 bytes, where 32-bit arithmetic would wrap.
        std::memcpy(destination, source, std::size_t{16} * count);
    }
}

// Out-of-range floats follow the shared channel rule: zero, negative values and NaN with the sign
// set become 0, while the largest float below 1.0 and everything above it, +inf and positive NaN
// included, become 255.
void XBGRFFFFToXRGB8888Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::floatToXrgb8888(bytes(source), bytes(destination), count);
}

void XBGRFFFFToXBGR8888Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::floatToXbgr8888(bytes(source), bytes(destination), count);
}

void XBGRFFFFToRGB888Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::floatToRgb888(bytes(source), bytes(destination), count);
}

void XBGRFFFFToBGR888Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::floatToBgr888(bytes(source), bytes(destination), count);
}

void XBGRFFFFToRGB565Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::floatToRgb565(bytes(source), bytes(destination), count);
}

void XBGRFFFFToBGR565Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::floatToBgr565(bytes(source), bytes(destination), count);
}

void XBGRFFFFToXRGB1555Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::floatToXrgb1555(bytes(source), bytes(destination), count);
}

void XBGRFFFFToXBGR1555Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::floatToXbgr1555(bytes(source), bytes(destination), count);
}

// Each byte is multiplied by the float nearest 1/255, so 255 gives exactly 1.0 and 0 gives 0.
void XRGB8888ToXBGRFFFFConverter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::intToFloat(bytes(source), bytes(destination), count);
}

void XRGB8888ToXRGB8888Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    // Everything is copied, the unused part of each pixel included.
    if (count != 0) {
        std::memcpy(destination, source, std::size_t{4} * count);
    }
}

void XRGB8888ToXBGR8888Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::intToXbgr8888(bytes(source), bytes(destination), count);
}

void XRGB8888ToRGB888Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::intToRgb888(bytes(source), bytes(destination), count);
}

void XRGB8888ToBGR888Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::intToBgr888(bytes(source), bytes(destination), count);
}

// Only the top bits of each byte survive, with no rounding: red 0xF8 and 0xFF both give 31, and
// red 0x07 gives 0.
void XRGB8888ToRGB565Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::intToRgb565(bytes(source), bytes(destination), count);
}

void XRGB8888ToBGR565Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::intToBgr565(bytes(source), bytes(destination), count);
}

void XRGB8888ToXRGB1555Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::intToXrgb1555(bytes(source), bytes(destination), count);
}

void XRGB8888ToXBGR1555Converter::convert(const void* source, void* destination, std::uint32_t count) const
{
    rowpaths::intToXbgr1555(bytes(source), bytes(destination), count);
}

} // namespace tovi

/*
 * Declares the sixteen converting rows that Converters.cpp calls, one for each pair that is not a
 * plain copy: eight from XBGRFFFF and eight from XRGB8888. Each takes byte pointers of any
 * alignment and a pixel count. Each writes the same bits whichever instruction set RowPaths.cpp
 * routes it to. The same-format copies are not declared here, because the converters do those with
 * memcpy.
 */
#pragma once

#include "display/converters/ScalarRows.h"

// The row conversions the converters call: each picks the fastest path the
// processor offers and gives the same bits as the scalar rows.
namespace tovi::rowpaths {

// Source pixels are 16 bytes each; the destination size follows the target format.
void floatToXrgb8888(const unsigned char* source, unsigned char* destination, std::uint32_t count);
void floatToXbgr8888(const unsigned char* source, unsigned char* destination, std::uint32_t count);
void floatToRgb888(const unsigned char* source, unsigned char* destination, std::uint32_t count);
void floatToBgr888(const unsigned char* source, unsigned char* destination, std::uint32_t count);
void floatToRgb565(const unsigned char* source, unsigned char* destination, std::uint32_t count);
void floatToBgr565(const unsigned char* source, unsigned char* destination, std::uint32_t count);
void floatToXrgb1555(const unsigned char* source, unsigned char* destination, std::uint32_t count);
void floatToXbgr1555(const unsigned char* source, unsigned char* destination, std::uint32_t count);

// The one row whose destination is wider than its source: count × 16 bytes are written.
void intToFloat(const unsigned char* source, unsigned char* destination, std::uint32_t count);
void intToXbgr8888(const unsigned char* source, unsigned char* destination, std::uint32_t count);
void intToRgb888(const unsigned char* source, unsigned char* destination, std::uint32_t count);
void intToBgr888(const unsigned char* source, unsigned char* destination, std::uint32_t count);
void intToRgb565(const unsigned char* source, unsigned char* destination, std::uint32_t count);
void intToBgr565(const unsigned char* source, unsigned char* destination, std::uint32_t count);
void intToXrgb1555(const unsigned char* source, unsigned char* destination, std::uint32_t count);
void intToXbgr1555(const unsigned char* source, unsigned char* destination, std::uint32_t count);

} // namespace tovi::rowpaths

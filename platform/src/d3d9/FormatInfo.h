#pragma once

#include <d3d9.h>

#include <cstdint>

namespace d3d9 {

// The longest side of a surface or back buffer that we make, as an adapter
// has its limit.
constexpr UINT maxSurfaceSide = 16384;

// Bytes of one pixel in a surface of this format; 0 for formats we cannot hold.
int bytesPerPixel(D3DFORMAT format);

// A colour (0xAARRGGBB) as one pixel of `format`, written to `pixel`; formats
// we cannot hold write nothing.
void packColour(D3DFORMAT format, D3DCOLOR colour, unsigned char* pixel);

// One row of a surface in `format` as XRGB8888 words, for showing it.
void unpackRow(D3DFORMAT format, const unsigned char* row, std::uint32_t* out, int count);

} // namespace d3d9

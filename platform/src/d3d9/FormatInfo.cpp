/*
 * Converts between D3DCOLOR values, the pixel layouts of the surface formats this layer holds, and
 * the XRGB8888 words used for showing a surface. bytesPerPixel sizes a surface's rows and the
 * offsets of locked rectangles, packColour writes one pixel for a fill, and unpackRow reads a
 * whole row back with alpha dropped. The two directions agree channel for channel. A colour packed
 * into an 8-bit format unpacks to the same RGB, while 5- and 6-bit formats lose their low bits and
 * get them back by bit replication.
 */
#include "d3d9/FormatInfo.h"

#include <algorithm>
#include <cstring>

namespace d3d9 {

// Any format not listed returns 0. These are the same formats that packColour leaves unwritten and
// unpackRow turns to black.
int bytesPerPixel(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_A8B8G8R8:
        return 4;
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        return 2;
    case D3DFMT_A32B32G32R32F:
        return 16;
    default:
        return 0;
    }
}

namespace {

// Places 8-bit channels as 0x00RRGGBB with the top byte zero; for example 0x12, 0x34 and 0x56
// become 0x00123456.
std::uint32_t pack(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return (red << 16) | (green << 8) | blue;
}

// Widens a 5- or 6-bit channel to 8 bits so that full intensity stays full.
std::uint32_t widen5(std::uint32_t v)
{
    // Copies the top bits into the freed low bits, so the result spans 0 to 255 evenly: 31 becomes
    // 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
    return (v << 3) | (v >> 2);
}

std::uint32_t widen6(std::uint32_t v)
{
    // The same for six bits: 63 becomes 252 | 3 = 255, and 32 becomes 128 | 2 = 130.
    return (v << 2) | (v >> 4);
}

std::uint32_t floatChannel(float v)
{
    // The test is a negated comparison so that NaN, zero and negatives all give 0.
    if (!(v > 0.0f)) {
        return 0;
    }
    if (v >= 1.0f) {
        return 255;
    }
    // Rounds to nearest: 0.5 gives 127.5 + 0.5, which truncates to 128.
    return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
}

template <typename UnpackPixel>
void unpackEach(const unsigned char* row, std::uint32_t* out, int count, int bytes, UnpackPixel unpackPixel)
{
    for (int x = 0; x < count; ++x) {
        // The caller must supply count pixels of input and room for count words of output; nothing
        // is checked here.
        out[x] = unpackPixel(row + x * bytes);
    }
}

} // namespace

void packColour(D3DFORMAT format, D3DCOLOR colour, unsigned char* pixel)
{
    const std::uint32_t alpha = colour >> 24;
    const std::uint32_t red = (colour >> 16) & 0xFFu;
    const std::uint32_t green = (colour >> 8) & 0xFFu;
    const std::uint32_t blue = colour & 0xFFu;
    switch (format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8: {
        // On the little-endian platform this stores the bytes in the order blue, green, red,
        // alpha, with the alpha bits kept as given even for the X variant.
        const std::uint32_t word = colour;
        std::memcpy(pixel, &word, 4);
        return;
    }
    case D3DFMT_X8B8G8R8:
    case D3DFMT_A8B8G8R8: {
        const unsigned char bytes[4] = {static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                                        static_cast<unsigned char>(blue), static_cast<unsigned char>(alpha)};
        std::memcpy(pixel, bytes, 4);
        return;
    }
    case D3DFMT_R8G8B8: {
        const unsigned char bytes[3] = {static_cast<unsigned char>(blue), static_cast<unsigned char>(green),
                                        static_cast<unsigned char>(red)};
        std::memcpy(pixel, bytes, 3);
        return;
    }
    case D3DFMT_R5G6B5: {
        // Keeps the top 5, 6 and 5 bits: 0x00FF8040 packs to 31<<11 | 32<<5 | 8 = 0xFC08.
        const auto word = static_cast<std::uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
        std::memcpy(pixel, &word, 2);
        return;
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        // The top bit holds the high bit of alpha, so any alpha of 0x80 and up sets it.
        const auto word =
            static_cast<std::uint16_t>(((alpha >> 7) << 15) | ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3));
        std::memcpy(pixel, &word, 2);
        return;
    }
    case D3DFMT_A32B32G32R32F: {
        // The channels are stored as 0..1 floats in the order red, green, blue, alpha, which is
        // the order unpackRow reads back.
        const float channels[4] = {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                                   static_cast<float>(blue) / 255.0f, static_cast<float>(alpha) / 255.0f};
        std::memcpy(pixel, channels, 16);
        return;
    }
    default:
        return;
    }
}

void unpackRow(D3DFORMAT format, const unsigned char* row, std::uint32_t* out, int count)
{
    // The format is chosen once per row, so that each loop is a plain one.
    switch (format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
        return unpackEach(row, out, count, 4, [](const unsigned char* p) {
            std::uint32_t word;
            std::memcpy(&word, p, 4);
            // Masking drops alpha, so the word shown is XRGB whatever the surface held.
            return word & 0x00FFFFFFu;
        });
    case D3DFMT_X8B8G8R8:
    case D3DFMT_A8B8G8R8:
        return unpackEach(row, out, count, 4, [](const unsigned char* p) { return pack(p[0], p[1], p[2]); });
    case D3DFMT_R8G8B8:
        return unpackEach(row, out, count, 3, [](const unsigned char* p) { return pack(p[2], p[1], p[0]); });
    case D3DFMT_R5G6B5:
        return unpackEach(row, out, count, 2, [](const unsigned char* p) {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            // For example, 0xFC08 unpacks to red widen5(31) = 255, green widen6(32) = 130 and blue
            // widen5(8) = 66.
            return pack(widen5(v >> 11), widen6((v >> 5) & 63u), widen5(v & 31u));
        });
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        return unpackEach(row, out, count, 2, [](const unsigned char* p) {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return pack(widen5((v >> 10) & 31u), widen5((v >> 5) & 31u), widen5(v & 31u));
        });
    case D3DFMT_A32B32G32R32F:
        return unpackEach(row, out, count, 16, [](const unsigned char* p) {
            float v[4];
            std::memcpy(v, p, 16);
            return pack(floatChannel(v[0]), floatChannel(v[1]), floatChannel(v[2]));
        });
    default:
        // Unknown formats show as black rather than leaving the output untouched.
        std::fill(out, out + count, 0u);
        return;
    }
}

} // namespace d3d9

/*
 * Converts pixels one at a time from two source layouts: 16-byte float pixels, in the layout
 * intToFloat writes (blue, green and red in floats 1 to 3), and 4-byte XRGB8888 words. Each
 * function takes source and destination byte pointers and a pixel count, and moves both pointers
 * on by their layouts' sizes per pixel, so any count, 0 included, is handled with nothing left
 * over. Channel rounding and the word packings come from the pixelrules helpers; this file only
 * places their results. The functions are gathered into the scalarRows table, which the SSE2 rows
 * search to finish the pixels their vector groups leave.
 */
#include "display/converters/ChannelRules.h"
#include "display/converters/Rows.h"

// Plain per-pixel loops: the whole conversion on processors without a vector
// path, and the end of the rows the vector paths leave over.
namespace tovi::rows {

namespace {

using namespace pixelrules;

// Bytes per float pixel: four 4-byte floats.
constexpr std::uint32_t floatSize = 16;
// Bytes per XRGB8888 source word.
constexpr std::uint32_t intSize = 4;

// Red goes to bits 16-23, green to 8-15 and blue to 0-7, and the top byte stays 0; channels 0x12,
// 0x34 and 0x56 give 0x00123456.
void floatToXrgb8888(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, source += floatSize, destination += 4) {
        const FloatChannels c = loadFloatPixel(source);
        store<std::uint32_t>(destination, (floatToChannel<8>(c.red) << 16) | (floatToChannel<8>(c.green) << 8)
                                              | floatToChannel<8>(c.blue));
    }
}

// The same packing with red and blue exchanged, so the same channels give 0x00563412.
void floatToXbgr8888(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, source += floatSize, destination += 4) {
        const FloatChannels c = loadFloatPixel(source);
        store<std::uint32_t>(destination, (floatToChannel<8>(c.blue) << 16) | (floatToChannel<8>(c.green) << 8)
                                              | floatToChannel<8>(c.red));
    }
}

// Writes byte by byte, red first, so each pixel touches only its own three destination bytes.
void floatToRgb888(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, source += floatSize, destination += 3) {
        const FloatChannels c = loadFloatPixel(source);
        destination[0] = static_cast<unsigned char>(floatToChannel<8>(c.red));
        destination[1] = static_cast<unsigned char>(floatToChannel<8>(c.green));
        destination[2] = static_cast<unsigned char>(floatToChannel<8>(c.blue));
    }
}

// Mirror of floatToRgb888, with blue written first.
void floatToBgr888(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, source += floatSize, destination += 3) {
        const FloatChannels c = loadFloatPixel(source);
        destination[0] = static_cast<unsigned char>(floatToChannel<8>(c.blue));
        destination[1] = static_cast<unsigned char>(floatToChannel<8>(c.green));
        destination[2] = static_cast<unsigned char>(floatToChannel<8>(c.red));
    }
}

// Red fills bits 11-15 (5 bits), green bits 5-10 (6 bits) and blue bits 0-4; full red and green
// with no blue give (31 << 11) | (63 << 5) = 0xFFE0.
void floatToRgb565(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, source += floatSize, destination += 2) {
        const FloatChannels c = loadFloatPixel(source);
        store<std::uint16_t>(destination, static_cast<std::uint16_t>((floatToChannel<5>(c.red) << 11)
                                                                     | (floatToChannel<6>(c.green) << 5)
                                                                     | floatToChannel<5>(c.blue)));
    }
}

// Red and blue trade places, so full red and green with no blue give 0x07FF.
void floatToBgr565(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, source += floatSize, destination += 2) {
        const FloatChannels c = loadFloatPixel(source);
        store<std::uint16_t>(destination, static_cast<std::uint16_t>((floatToChannel<5>(c.blue) << 11)
                                                                     | (floatToChannel<6>(c.green) << 5)
                                                                     | floatToChannel<5>(c.red)));
    }
}

// Three 5-bit fields sit at bits 10-14, 5-9 and 0-4, and bit 15 stays 0; full red alone gives 31
// << 10 = 0x7C00.
void floatToXrgb1555(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, source += floatSize, destination += 2) {
        const FloatChannels c = loadFloatPixel(source);
        store<std::uint16_t>(destination, static_cast<std::uint16_t>((floatToChannel<5>(c.red) << 10)
                                                                     | (floatToChannel<5>(c.green) << 5)
                                                                     | floatToChannel<5>(c.blue)));
    }
}

// Red and blue trade places, so full red alone gives 0x001F.
void floatToXbgr1555(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, source += floatSize, destination += 2) {
        const FloatChannels c = loadFloatPixel(source);
        store<std::uint16_t>(destination, static_cast<std::uint16_t>((floatToChannel<5>(c.blue) << 10)
                                                                     | (floatToChannel<5>(c.green) << 5)
                                                                     | floatToChannel<5>(c.red)));
    }
}

// Float 0 of each destination pixel belongs to the caller and is not touched.
void intToFloat(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    // The word's bytes, lowest first, go through byteToFloat into floats 1, 2 and 3; the top byte
    // is never read.
    for (std::uint32_t i = 0; i < count; ++i, source += intSize, destination += floatSize) {
        const auto w = load<std::uint32_t>(source);
        store<float>(destination + 4, byteToFloat(w & 0xFFu));
        store<float>(destination + 8, byteToFloat((w >> 8) & 0xFFu));
        store<float>(destination + 12, byteToFloat((w >> 16) & 0xFFu));
    }
}

// The swap itself is done by xrgbToXbgr8888; this loop only steps through the words.
void intToXbgr8888(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, source += intSize, destination += 4) {
        store<std::uint32_t>(destination, xrgbToXbgr8888(load<std::uint32_t>(source)));
    }
}

void intToRgb888(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, source += intSize, destination += 3) {
        // Copies bytes instead of shifting a loaded word: byte 2 lands where floatToRgb888 writes
        // red and byte 0 where it writes blue, and byte 3 is dropped.
        destination[0] = source[2];
        destination[1] = source[1];
        destination[2] = source[0];
    }
}

void intToBgr888(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, source += intSize, destination += 3) {
        // Bytes 0 to 2 keep their order, which is the byte layout floatToBgr888 writes; byte 3 is
        // dropped.
        destination[0] = source[0];
        destination[1] = source[1];
        destination[2] = source[2];
    }
}

// The four 16-bit packings come from the xrgbTo helpers; each loop reads one word and writes two
// bytes per pixel.
void intToRgb565(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, source += intSize, destination += 2) {
        store<std::uint16_t>(destination, xrgbToRgb565(load<std::uint32_t>(source)));
    }
}

void intToBgr565(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, source += intSize, destination += 2) {
        store<std::uint16_t>(destination, xrgbToBgr565(load<std::uint32_t>(source)));
    }
}

void intToXrgb1555(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, source += intSize, destination += 2) {
        store<std::uint16_t>(destination, xrgbToXrgb1555(load<std::uint32_t>(source)));
    }
}

void intToXbgr1555(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i, source += intSize, destination += 2) {
        store<std::uint16_t>(destination, xrgbToXbgr1555(load<std::uint32_t>(source)));
    }
}

} // namespace

// This is the table that the SSE2 rows search with findRow to get the row that finishes their
// leftover pixels.
TOVI_ROW_TABLE(scalarRows);

} // namespace tovi::rows

/*
 * Checks the pixel converters against fixed values and against the rules in ConverterReference.h.
 * The float channel rule is pinned at chosen values and edges. Single-pixel tests fix the bytes of
 * every integer layout, the integer round trip through float, what copies keep and what
 * findConverter hands out. The last test runs all eighteen conversions through each row table
 * built and runnable here, and through findConverter, on random awkward rows placed at varied
 * distances from a 32-byte boundary. It compares whole guarded buffers, so stray writes fail too.
 */
#include "display/PixelConverter.h"
#include "display/PixelTypes.h"
#include "display/converters/BitCast.h"
#include "display/converters/ChannelRules.h"
#include "display/converters/Rows.h"
#include "tests/display/ConverterReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using reference::bitsToFloat;

// The largest value of a channel of the given width: 8 gives 255, 6 gives 63, 5 gives 31.
constexpr std::uint32_t maxBits(unsigned bits)
{
    return (1u << bits) - 1;
}

// out starts at zero, so a 2-byte layout such as RGB565 leaves the rest of the word zero and the
// result compares directly with a packed value.
std::uint32_t convertOneFloat(tovi::PixelFormat destination, const tovi::FloatPixel& pixel)
{
    std::uint32_t out = 0;
    tovi::findConverter(tovi::XBGRFFFF, destination)->convert(&pixel, &out, 1);
    return out;
}

// By the reference rule, 0.1 gives floor(25.6) = 25, floor(6.4) = 6 and floor(3.2) = 3. 0x3F7FFFFF
// is 1 - 2^-24, which sits on the raised threshold below 1, so 8 bits give 256, held at 255. A NaN
// goes by its sign, and denormals never reach the first step.
TEST(FloatChannelRule, GivesTheDocumentedValues)
{
    struct Case {
        std::uint32_t bits;
        std::uint32_t to8, to6, to5;
    };
    const std::uint32_t m8 = maxBits(8), m6 = maxBits(6), m5 = maxBits(5);
    const Case cases[] = {
        {tovi::bitCast<std::uint32_t>(0.5f), 128, 32, 16},
        {tovi::bitCast<std::uint32_t>(0.25f), 64, 16, 8},
        {tovi::bitCast<std::uint32_t>(0.75f), 192, 48, 24},
        {tovi::bitCast<std::uint32_t>(0.1f), 25, 6, 3},
        {tovi::bitCast<std::uint32_t>(1.0f), m8, m6, m5},
        {tovi::bitCast<std::uint32_t>(2.0f), m8, m6, m5},
        {0x7F800000, m8, m6, m5}, // +infinity
        {0x7FC00000, m8, m6, m5}, // positive quiet NaN
        {0x7F800001, m8, m6, m5}, // positive signalling NaN
        {0x3F7FFFFF, m8, m6, m5}, // largest float below 1
        {0x3F7FFFFE, m8, m6, m5},
        {0x00000000, 0, 0, 0},
        {0x80000000, 0, 0, 0}, // -0
        {tovi::bitCast<std::uint32_t>(-0.5f), 0, 0, 0},
        {0xFFC00000, 0, 0, 0}, // negative NaN
        {0xFF800000, 0, 0, 0}, // -infinity
        {0x00000001, 0, 0, 0}, // smallest positive denormal
        {0x007FFFFF, 0, 0, 0}, // largest positive denormal
        {tovi::bitCast<std::uint32_t>(1.0f / 256.0f), 1, 0, 0},
        {0x3B7FFFFF, 1, 0, 0}, // just below 1/256, yet rounded up by the addition
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bits 0x" << std::hex << c.bits);
        const float x = bitsToFloat(c.bits);
        EXPECT_EQ(tovi::pixelrules::floatToChannel<8>(x), c.to8);
        EXPECT_EQ(tovi::pixelrules::floatToChannel<6>(x), c.to6);
        EXPECT_EQ(tovi::pixelrules::floatToChannel<5>(x), c.to5);
        // The same value on all three channels, through the real converters.
        const tovi::FloatPixel pixel{0.0f, x, x, x};
        // XRGB8888 repeats the 8-bit value in all three colour bytes with a zero top byte, so 128
        // gives 0x00808080.
        EXPECT_EQ(convertOneFloat(tovi::XRGB8888, pixel), c.to8 * 0x010101u);
        // 0.5 gives (16 << 11) | (32 << 5) | 16 = 0x8410.
        EXPECT_EQ(convertOneFloat(tovi::RGB565, pixel), (c.to5 << 11) | (c.to6 << 5) | c.to5);
    }
}

// Fields run unused, blue, green, red, so this is red 1, green 0.5, blue 0, with 123 in the unused
// float. No layout keeps that 123. RGB565 is (31 << 11) | (32 << 5) = 0xFC00, expected low byte
// first as 00 FC; XRGB1555 is (31 << 10) | (16 << 5) = 0x7E00.
TEST(FloatConverters, RedOneGreenHalfInEveryIntegerLayout)
{
    struct Case {
        tovi::PixelFormat destination;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {tovi::XRGB8888, {0x00, 0x80, 0xFF, 0x00}}, {tovi::XBGR8888, {0xFF, 0x80, 0x00, 0x00}},
        {tovi::RGB888, {0xFF, 0x80, 0x00}},         {tovi::BGR888, {0x00, 0x80, 0xFF}},
        {tovi::RGB565, {0x00, 0xFC}},               {tovi::BGR565, {0x1F, 0x04}},
        {tovi::XRGB1555, {0x00, 0x7E}},             {tovi::XBGR1555, {0x1F, 0x02}},
    };
    const tovi::FloatPixel pixel{123.0f, 0.0f, 0.5f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.destination);
        // Four 0xEE bytes past the pixel must survive, which catches a full-word write for a 2- or
        // 3-byte layout.
        std::vector<unsigned char> out(c.bytes.size() + 4, 0xEE);
        tovi::findConverter(tovi::XBGRFFFF, c.destination)->convert(&pixel, out.data(), 1);
        std::vector<unsigned char> expected = c.bytes;
        expected.resize(out.size(), 0xEE);
        EXPECT_EQ(out, expected);
    }
}

// Red is v, green v + 85 and blue v + 170, all mod 256, so every byte value passes through every
// channel. The 0xA5 top byte must come back cleared.
TEST(IntConverters, EveryByteSurvivesTheRoundTripThroughFloat)
{
    constexpr float untouched = -7.25f;
    std::vector<tovi::IntPixel> source(256);
    for (std::uint32_t v = 0; v < 256; ++v) {
        source[v] = 0xA5000000u | (v << 16) | (((v + 85) & 0xFF) << 8) | ((v + 170) & 0xFF);
    }
    // -7.25 in the unused float shows that the integer-to-float conversion leaves it as it was.
    std::vector<tovi::FloatPixel> floats(256, tovi::FloatPixel{untouched, untouched, untouched, untouched});
    tovi::findConverter(tovi::XRGB8888, tovi::XBGRFFFF)->convert(source.data(), floats.data(), 256);
    std::vector<tovi::IntPixel> back(256, 0xDEADBEEF);
    tovi::findConverter(tovi::XBGRFFFF, tovi::XRGB8888)->convert(floats.data(), back.data(), 256);
    for (std::uint32_t v = 0; v < 256; ++v) {
        EXPECT_EQ(floats[v].unused, untouched) << v;
        EXPECT_EQ(back[v], source[v] & 0x00FFFFFFu) << v;
    }
    // Byte 255 must map to exactly 1.0, and byte 0 to positive zero rather than -0.
    EXPECT_EQ(floats[255].red, 1.0f);
    EXPECT_EQ(tovi::bitCast<std::uint32_t>(floats[0].red), 0u);
    // Only a finite value times zero equals zero, so this rejects infinity and NaN.
    EXPECT_EQ(floats[0].red * 0.0f, 0.0f);
}

// The same-format copy keeps the top byte. The swap to XBGR8888 exchanges red 0x23 and blue 0x67
// and clears the top byte.
TEST(Copies, KeepTheUnusedPartsWhileOtherConvertersClearThem)
{
    const tovi::IntPixel word = 0xC1234567;
    tovi::IntPixel copy = 0, swapped = 0;
    tovi::findConverter(tovi::XRGB8888, tovi::XRGB8888)->convert(&word, &copy, 1);
    tovi::findConverter(tovi::XRGB8888, tovi::XBGR8888)->convert(&word, &swapped, 1);
    EXPECT_EQ(copy, 0xC1234567u);
    EXPECT_EQ(swapped, 0x00674523u);

    // Out-of-range values and a NaN payload must survive bit for bit. memcmp is used because NaN
    // never compares equal.
    const tovi::FloatPixel pixel{-3.5f, 0.25f, 2.0f, tovi::bitCast<float>(0x7FC00001u)};
    tovi::FloatPixel out{};
    tovi::findConverter(tovi::XBGRFFFF, tovi::XBGRFFFF)->convert(&pixel, &out, 1);
    EXPECT_EQ(std::memcmp(&out, &pixel, sizeof pixel), 0);
}

const tovi::PixelFormat destinations[] = {tovi::XRGB8888, tovi::XBGR8888, tovi::RGB888, tovi::BGR888, tovi::RGB565, tovi::BGR565, tovi::XRGB1555, tovi::XBGR1555, tovi::XBGRFFFF};

// For both sources and every destination, begin, a zero-pixel convert and end must leave every
// 0x5A byte in place.
TEST(Converters, CountZeroWritesNothing)
{
    const std::array<unsigned char, 64> source{};
    for (tovi::PixelFormat from : {tovi::XBGRFFFF, tovi::XRGB8888}) {
        for (tovi::PixelFormat to : destinations) {
            std::array<unsigned char, 64> out;
            out.fill(0x5A);
            tovi::PixelConverter* converter = tovi::findConverter(from, to);
            converter->begin();
            converter->convert(source.data(), out.data(), 0);
            converter->end();
            for (unsigned char b : out) {
                ASSERT_EQ(b, 0x5A) << from << " to " << to;
            }
        }
    }
}

// Only the float and XRGB8888 sources with destinations 1 to 9 are expected, giving 2 × 9 = 18
// pairs. Each pair must return the same object on every lookup and share it with no other pair;
// every other value must give null.
TEST(FindConverter, GivesOneSharedConverterPerSupportedPairAndNullOtherwise)
{
    std::vector<const tovi::PixelConverter*> seen;
    const std::uint32_t values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0x80000000u, 0xFFFFFFFFu};
    for (std::uint32_t from : values) {
        for (std::uint32_t to : values) {
            const tovi::PixelConverter* converter =
                tovi::findConverter(static_cast<tovi::PixelFormat>(from), static_cast<tovi::PixelFormat>(to));
            const bool supported = (from == tovi::XBGRFFFF || from == tovi::XRGB8888) && to >= 1 && to <= 9;
            EXPECT_EQ(converter != nullptr, supported) << from << " to " << to;
            if (converter != nullptr) {
                EXPECT_EQ(converter, tovi::findConverter(static_cast<tovi::PixelFormat>(from), static_cast<tovi::PixelFormat>(to)));
                for (const tovi::PixelConverter* other : seen) {
                    EXPECT_NE(converter, other);
                }
                seen.push_back(converter);
            }
        }
    }
    EXPECT_EQ(seen.size(), 18u);
}

// ---- every path against the reference, on awkward rows ----

struct Conversion {
    const char* name;
    tovi::PixelFormat from;
    tovi::PixelFormat to;
};

const Conversion conversions[] = {
    {"floatCopy", tovi::XBGRFFFF, tovi::XBGRFFFF},
    {"floatToXrgb8888", tovi::XBGRFFFF, tovi::XRGB8888},
    {"floatToXbgr8888", tovi::XBGRFFFF, tovi::XBGR8888},
    {"floatToRgb888", tovi::XBGRFFFF, tovi::RGB888},
    {"floatToBgr888", tovi::XBGRFFFF, tovi::BGR888},
    {"floatToRgb565", tovi::XBGRFFFF, tovi::RGB565},
    {"floatToBgr565", tovi::XBGRFFFF, tovi::BGR565},
    {"floatToXrgb1555", tovi::XBGRFFFF, tovi::XRGB1555},
    {"floatToXbgr1555", tovi::XBGRFFFF, tovi::XBGR1555},
    {"intToFloat", tovi::XRGB8888, tovi::XBGRFFFF},
    {"intCopy", tovi::XRGB8888, tovi::XRGB8888},
    {"intToXbgr8888", tovi::XRGB8888, tovi::XBGR8888},
    {"intToRgb888", tovi::XRGB8888, tovi::RGB888},
    {"intToBgr888", tovi::XRGB8888, tovi::BGR888},
    {"intToRgb565", tovi::XRGB8888, tovi::RGB565},
    {"intToBgr565", tovi::XRGB8888, tovi::BGR565},
    {"intToXrgb1555", tovi::XRGB8888, tovi::XRGB1555},
    {"intToXbgr1555", tovi::XRGB8888, tovi::XBGR1555},
};

// One way through the conversions: the rows of an instruction set, or (rows
// null) the converters as findConverter hands them out.
struct Path {
    const char* name;
    const tovi::rows::RowTable* rows;
};

// Every instruction set this processor runs, and the converters.
std::vector<Path> pathsToTest()
{
    std::vector<Path> paths = {{"scalar", &tovi::rows::scalarRows}};
#if defined(TOVI_HAS_SSE2_ROWS)
    paths.push_back({"sse2", &tovi::rows::sse2Rows});
#endif
#if defined(TOVI_HAS_AVX2_ROWS)
    // Sets up the processor-feature data that __builtin_cpu_supports reads, so AVX2 rows run only
    // where the processor has them.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        paths.push_back({"avx2", &tovi::rows::avx2Rows});
    }
#endif
    paths.push_back({"converter", nullptr});
    return paths;
}

// Float channels mixing the special values, values within a few units of the
// last place of every rounding step, plain values in range and random bits.
std::uint32_t awkwardFloatBits(std::mt19937& random)
{
    static const std::uint32_t specials[] = {
        0x00000000, 0x80000000, 0x7F800000, 0xFF800000, 0x7FC00000, 0xFFC00000, 0x7F800001, 0xFFBFFFFF,
        0x7FFFFFFF, 0x00000001, 0x007FFFFF, 0x80000001, 0x3F800000, 0x3F7FFFFF, 0x3F7FFFFE, 0x40000000,
        0x7F7FFFFF, 0xBF000000, 0x3B7FFFFF, 0x3B800000, 0xBF800000, 0xC0400000,
    };
    // Four kinds with equal odds: a fixed pattern, a value near a rounding step, a plain value in
    // [0, 1), or any 32-bit word, which may be negative, NaN or huge.
    switch (random() % 4) {
    case 0:
        return specials[random() % std::size(specials)];
    case 1: {
        // Weighted 1/3 each to 8, 6 and 5 bits.
        const unsigned bits = (random() % 3 == 0) ? 8 : (random() % 2 ? 6 : 5);
        // A step k / 2^bits with k from 1 to the width's maximum; for 8 bits and k = 1 that is
        // 1/256. below is 2^-24 under it, where the rule starts raising.
        const float step = std::ldexp(1.0f, -static_cast<int>(bits)) * static_cast<float>(1 + random() % maxBits(bits));
        const float below = step - std::ldexp(1.0f, -24);
        const auto base = tovi::bitCast<std::uint32_t>(random() % 2 ? step : below);
        // Shifts the pattern by -2 to +2 units in the last place, so both sides of each boundary
        // are hit.
        return base + (random() % 5) - 2;
    }
    case 2:
        return tovi::bitCast<std::uint32_t>(std::uniform_real_distribution<float>(0.0f, 1.0f)(random));
    default:
        return static_cast<std::uint32_t>(random());
    }
}

// Works 4 bytes at a time. Every float of a float pixel is awkward, the unused one included; an
// XRGB8888 pixel is a random word, top byte included.
std::vector<unsigned char> makeSource(tovi::PixelFormat from, std::uint32_t count, std::mt19937& random)
{
    std::vector<unsigned char> source(std::size_t{count} * reference::bytesPerPixel(from));
    for (std::size_t i = 0; i < source.size(); i += 4) {
        const std::uint32_t word = from == tovi::XBGRFFFF ? awkwardFloatBits(random) : static_cast<std::uint32_t>(random());
        std::memcpy(source.data() + i, &word, 4);
    }
    return source;
}

constexpr unsigned char fill = 0xA5;

// The whole destination buffer after a correct conversion: guards and float 0
// of every float pixel keep the fill.
std::vector<unsigned char> expectedBuffer(const Conversion& c, const std::vector<unsigned char>& source,
                                          std::uint32_t count, std::size_t offset, std::size_t size)
{
    std::vector<unsigned char> buffer(size, fill);
    unsigned char* row = buffer.data() + offset;
    if (c.from == c.to) {
        std::copy(source.begin(), source.end(), row);
    } else if (c.to == tovi::XBGRFFFF) {
        const float scale = bitsToFloat(tovi::pixelrules::byteScaleBits);
        for (std::uint32_t i = 0; i < count; ++i) {
            for (int k = 0; k < 3; ++k) {
                // byte times K, exact in double, rounded once to float
                const float value = static_cast<float>(double(source[4 * i + k]) * double(scale));
                // Source bytes run blue, green, red and floats 1 to 3 do too, so byte k lands at 4
                // + 4k in the 16-byte pixel. The source's top byte is dropped.
                std::memcpy(row + 16 * std::size_t{i} + 4 + 4 * k, &value, 4);
            }
        }
    } else {
        const std::vector<unsigned char> pixels = c.from == tovi::XBGRFFFF ? reference::fromFloat(c.to, source.data(), count)
                                                                      : reference::fromInt(c.to, source.data(), count);
        std::copy(pixels.begin(), pixels.end(), row);
    }
    return buffer;
}

// Bytes from p up to the next 32-byte boundary.
std::size_t toBoundary(const unsigned char* p)
{
    // An address ending in 0x1C (28) gives 4; an aligned one gives 32 & 31 = 0.
    return (32 - (reinterpret_cast<std::uintptr_t>(p) & 31)) & 31;
}

TEST(ConverterPaths, EveryPathMatchesTheRuleOnAwkwardRows)
{
    // Lengths on and around multiples of 8, 16 and 32, plus 0 and a long row, so the leftover
    // pixels after whole blocks vary.
    const std::uint32_t counts[] = {0, 1, 3, 7, 8, 9, 15, 16, 17, 20, 21, 31, 32, 33, 48, 49, 400};
    // Offsets from a 32-byte boundary, so that rows start on, off and at every
    // distance from the boundary the vector paths align to.
    const std::pair<std::size_t, std::size_t> offsets[] = {{0, 0},  {1, 3},   {3, 1},   {8, 5},
                                                           {16, 16}, {4, 12}, {12, 20}, {20, 2}};
    // The fixed seed makes each case repeatable. Every case draws from the same generator in turn,
    // though, so adding or reordering cases changes the data of the cases after them.
    std::mt19937 random(20261211);
    const std::vector<Path> paths = pathsToTest();
    for (const Conversion& c : conversions) {
        for (const Path& path : paths) {
            for (std::uint32_t count : counts) {
                for (auto [sourceOffset, destinationOffset] : offsets) {
                    SCOPED_TRACE(testing::Message() << c.name << " path " << path.name << " count " << count
                                                    << " offsets " << sourceOffset << "/" << destinationOffset);
                    const std::vector<unsigned char> pixels = makeSource(c.from, count, random);
                    std::vector<unsigned char> source(32 + sourceOffset + pixels.size() + 32, 0x3C);
                    const std::size_t sourceStart = toBoundary(source.data()) + sourceOffset;
                    std::copy(pixels.begin(), pixels.end(), source.begin() + static_cast<std::ptrdiff_t>(sourceStart));
                    // Room for up to 31 bytes of alignment plus the offset before the row, and at
                    // least 41 bytes after it. All of it starts as fill, so a write outside the
                    // row shows in the comparison.
                    const std::size_t size = 32 + destinationOffset + std::size_t{count} * reference::bytesPerPixel(c.to) + 40;
                    std::vector<unsigned char> destination(size, fill);
                    const std::size_t destinationStart = toBoundary(destination.data()) + destinationOffset;
                    if (path.rows != nullptr) {
                        tovi::rows::findRow(*path.rows, c.from, c.to)(source.data() + sourceStart,
                                                                      destination.data() + destinationStart, count);
                    } else {
                        tovi::findConverter(c.from, c.to)->convert(source.data() + sourceStart,
                                                             destination.data() + destinationStart, count);
                    }
                    // ASSERT stops at the first mismatch, so the trace names the failing case.
                    ASSERT_EQ(destination, expectedBuffer(c, pixels, count, destinationStart, size));
                }
            }
        }
    }
}

} // namespace

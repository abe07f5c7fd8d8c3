#include "display/converters/Rows.h"

#if defined(TOVI_HAS_SSE2_ROWS)

#include "display/converters/ChunkedRows.h"

#include <emmintrin.h>

namespace tovi::rows {

namespace {

// The scalar row of a pair, which finishes what the vector groups leave.
Row scalarRow(PixelFormat source, PixelFormat destination)
{
    return findRow(scalarRows, source, destination);
}

inline __m128i loadWords(const unsigned char* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void storeWords(unsigned char* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// One float pixel to four 32-bit lanes holding unused, blue, green and red as
// 8-bit values before clamping (see Rows.h).
inline __m128i unclampedChannels(const unsigned char* p)
{
    const __m128 sum = _mm_add_ps(_mm_loadu_ps(reinterpret_cast<const float*>(p)), _mm_set1_ps(1.0f));
    return _mm_sub_epi32(_mm_srai_epi32(_mm_castps_si128(sum), 15), _mm_set1_epi32(0x7F00));
}

// XRGB8888 words with byte 0 and byte 2 exchanged and the top byte cleared:
// blue and red are the low bytes of the two 16-bit halves, so exchanging the
// halves swaps them.
inline __m128i swapRedBlue(__m128i w)
{
    const __m128i blueRed = _mm_and_si128(w, _mm_set1_epi32(0x00FF00FF));
    const __m128i redBlue = _mm_shufflehi_epi16(_mm_shufflelo_epi16(blueRed, 0xB1), 0xB1);
    return _mm_or_si128(redBlue, _mm_and_si128(w, _mm_set1_epi32(0xFF00)));
}

// Four words whose low three bytes are wanted: each 64-bit half gets its two
// pixels' six bytes at its bottom, two zero bytes above.
inline __m128i packPairsOfThreeBytes(__m128i w)
{
    const __m128i low = _mm_and_si128(w, _mm_set_epi32(0, 0xFFFFFF, 0, 0xFFFFFF));
    const __m128i high = _mm_and_si128(_mm_srli_epi64(w, 8), _mm_set_epi32(0xFFFF, 0xFF000000, 0xFFFF, 0xFF000000));
    return _mm_or_si128(low, high);
}

// Three-byte rows are written 8 bytes at a time, two pixels' 6 bytes and 2
// extra that the next store overwrites. Storing each half straight from the
// register costs no shuffle, where joining the halves first took four
// operations. The last group's extra bytes land on the next pixel, so the loop
// stops while one still lies inside the row.
template <bool swap>
inline void intToThreeBytes(const unsigned char* source, unsigned char* destination, std::uint32_t count,
                            Row tail)
{
    const auto four = [](const unsigned char* s, unsigned char* d) {
        __m128i w = loadWords(s);
        if constexpr (swap) {
            w = swapRedBlue(w);
        }
        const __m128i pairs = packPairsOfThreeBytes(w);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), pairs);
        _mm_storeh_pi(reinterpret_cast<__m64*>(d + 6), _mm_castsi128_ps(pairs));
    };
    std::uint32_t i = 0;
    for (; i + 17 <= count; i += 16) {
        const unsigned char* s = source + 4 * std::size_t{i};
        unsigned char* d = destination + 3 * std::size_t{i};
        four(s, d);
        four(s + 16, d + 12);
        four(s + 32, d + 24);
        four(s + 48, d + 36);
    }
    for (; i + 5 <= count; i += 4) {
        four(source + 4 * std::size_t{i}, destination + 3 * std::size_t{i});
    }
    tail(source + 4 * std::size_t{i}, destination + 3 * std::size_t{i}, count - i);
}

// 16-bit layouts: shape computes each pixel's value in the low half of its
// lane. The pack saturates signed values, so the values are moved down by
// 0x8000 into its range and moved back up afterwards.
template <__m128i (*shape)(__m128i)>
inline void intToSixteenBits(const unsigned char* source, unsigned char* destination, std::uint32_t count,
                             Row tail)
{
    const __m128i bias = _mm_set1_epi32(0x8000);
    const __m128i unbias = _mm_set1_epi16(static_cast<short>(0x8000));
    std::uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i a = _mm_sub_epi32(shape(loadWords(source + 4 * std::size_t{i})), bias);
        const __m128i b = _mm_sub_epi32(shape(loadWords(source + 4 * std::size_t{i} + 16)), bias);
        storeWords(destination + 2 * std::size_t{i}, _mm_xor_si128(_mm_packs_epi32(a, b), unbias));
    }
    tail(source + 4 * std::size_t{i}, destination + 2 * std::size_t{i}, count - i);
}

inline __m128i fieldRight(__m128i w, int rightShift, int mask)
{
    return _mm_and_si128(_mm_srli_epi32(w, rightShift), _mm_set1_epi32(mask));
}

// Red and blue in one multiply-add: their top five bits, as 16-bit lanes (blue
// low, red high), times the two factors, summed, with the 3 low zero bits
// shifted out.
inline __m128i redAndBlue(__m128i w, int blueFactor, int redFactor)
{
    const __m128i topFive = _mm_and_si128(w, _mm_set1_epi32(0x00F800F8));
    return _mm_srli_epi32(_mm_madd_epi16(topFive, _mm_set1_epi32((redFactor << 16) | blueFactor)), 3);
}

inline __m128i rgb565Shape(__m128i w)
{
    return _mm_or_si128(redAndBlue(w, 1, 1 << 11), fieldRight(w, 5, 0x07E0));
}
inline __m128i bgr565Shape(__m128i w)
{
    return _mm_or_si128(redAndBlue(w, 1 << 11, 1), fieldRight(w, 5, 0x07E0));
}
inline __m128i xrgb1555Shape(__m128i w)
{
    return _mm_or_si128(redAndBlue(w, 1, 1 << 10), fieldRight(w, 6, 0x03E0));
}
inline __m128i xbgr1555Shape(__m128i w)
{
    return _mm_or_si128(redAndBlue(w, 1 << 10, 1), fieldRight(w, 6, 0x03E0));
}

void floatToXrgb8888(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    std::uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const unsigned char* p = source + 16 * std::size_t{i};
        const __m128i low = _mm_packs_epi32(unclampedChannels(p), unclampedChannels(p + 16));
        const __m128i high = _mm_packs_epi32(unclampedChannels(p + 32), unclampedChannels(p + 48));
        // Bytes unused, blue, green, red per pixel; dropping the unused byte
        // moves the colours into place and leaves the top byte 0.
        storeWords(destination + 4 * std::size_t{i}, _mm_srli_epi32(_mm_packus_epi16(low, high), 8));
    }
    scalarRow(XBGRFFFF, XRGB8888)(source + 16 * std::size_t{i}, destination + 4 * std::size_t{i}, count - i);
}

void intToXbgr8888(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    // Sixteen pixels a step: with one group a step the loop's own counting and
    // addressing was as much work as the swap.
    std::uint32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const unsigned char* s = source + 4 * std::size_t{i};
        unsigned char* d = destination + 4 * std::size_t{i};
        storeWords(d, swapRedBlue(loadWords(s)));
        storeWords(d + 16, swapRedBlue(loadWords(s + 16)));
        storeWords(d + 32, swapRedBlue(loadWords(s + 32)));
        storeWords(d + 48, swapRedBlue(loadWords(s + 48)));
    }
    for (; i + 4 <= count; i += 4) {
        storeWords(destination + 4 * std::size_t{i}, swapRedBlue(loadWords(source + 4 * std::size_t{i})));
    }
    scalarRow(XRGB8888, XBGR8888)(source + 4 * std::size_t{i}, destination + 4 * std::size_t{i}, count - i);
}

void intToRgb888(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    intToThreeBytes<true>(source, destination, count, scalarRow(XRGB8888, RGB888));
}

void intToBgr888(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    intToThreeBytes<false>(source, destination, count, scalarRow(XRGB8888, BGR888));
}

void intToRgb565(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    intToSixteenBits<rgb565Shape>(source, destination, count, scalarRow(XRGB8888, RGB565));
}

void intToBgr565(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    intToSixteenBits<bgr565Shape>(source, destination, count, scalarRow(XRGB8888, BGR565));
}

void intToXrgb1555(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    intToSixteenBits<xrgb1555Shape>(source, destination, count, scalarRow(XRGB8888, XRGB1555));
}

void intToXbgr1555(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    intToSixteenBits<xbgr1555Shape>(source, destination, count, scalarRow(XRGB8888, XBGR1555));
}

// Float 0 of every destination pixel is left unwritten: each pixel gets one
// 8-byte store for blue and green and one 4-byte store for red.
void intToFloat(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    const __m128 scale = _mm_castsi128_ps(_mm_set1_epi32(0x3B808081));
    const __m128i zero = _mm_setzero_si128();
    std::uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i w = loadWords(source + 4 * std::size_t{i});
        const __m128i low = _mm_unpacklo_epi8(w, zero);
        const __m128i high = _mm_unpackhi_epi8(w, zero);
        const __m128i channels[4] = {_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero),
                                     _mm_unpacklo_epi16(high, zero), _mm_unpackhi_epi16(high, zero)};
        unsigned char* d = destination + 16 * std::size_t{i};
        for (int k = 0; k < 4; ++k, d += 16) {
            const __m128 v = _mm_mul_ps(_mm_cvtepi32_ps(channels[k]), scale);
            _mm_storeu_si64(d + 4, _mm_castps_si128(v));
            _mm_storeu_si32(d + 12, _mm_castps_si128(_mm_movehl_ps(v, v)));
        }
    }
    scalarRow(XRGB8888, XBGRFFFF)(source + 4 * std::size_t{i}, destination + 16 * std::size_t{i}, count - i);
}

void floatToXbgr8888(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    chunkedrows::throughXrgb8888(floatToXrgb8888, intToXbgr8888, 4, source, destination, count);
}
void floatToRgb888(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    chunkedrows::throughXrgb8888(floatToXrgb8888, intToRgb888, 3, source, destination, count);
}
void floatToBgr888(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    chunkedrows::throughXrgb8888(floatToXrgb8888, intToBgr888, 3, source, destination, count);
}
void floatToRgb565(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    chunkedrows::throughXrgb8888(floatToXrgb8888, intToRgb565, 2, source, destination, count);
}
void floatToBgr565(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    chunkedrows::throughXrgb8888(floatToXrgb8888, intToBgr565, 2, source, destination, count);
}
void floatToXrgb1555(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    chunkedrows::throughXrgb8888(floatToXrgb8888, intToXrgb1555, 2, source, destination, count);
}
void floatToXbgr1555(const unsigned char* source, unsigned char* destination, std::uint32_t count)
{
    chunkedrows::throughXrgb8888(floatToXrgb8888, intToXbgr1555, 2, source, destination, count);
}

} // namespace

TOVI_ROW_TABLE(sse2Rows);

} // namespace tovi::rows

#endif

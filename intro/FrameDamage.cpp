#include "intro/FrameDamage.h"

#include "intro/PixelVector.h"

#include <bit>

namespace {
// A plain loop of 16-byte moves: the runs are short, and an inlined memcpy
// of a run length unknown at compile time becomes a slow string move.
void copyPixels(tovi::FloatPixel* to, const tovi::FloatPixel* from, int count)
{
    for (int i = 0; i < count; ++i) {
        storePixel(to[i], loadPixel(from[i]));
    }
}
} // namespace

void FrameDamage::markAll()
{
    for (int y = 0; y < introHeight; ++y) {
        for (int x = 0; x < introWidth; x += groupWidth) {
            markPixel(x, y);
        }
    }
}

void FrameDamage::restore(tovi::FloatPixel* frame, const tovi::FloatPixel* background)
{
    for (int y = 0; y < introHeight; ++y) {
        for (int word = 0; word < wordsPerRow; ++word) {
            std::uint64_t bits = marks[y][word];
            marks[y][word] = 0;
            // Each run of neighbouring marked groups is one copy.
            while (bits != 0) {
                const int start = std::countr_zero(bits);
                const int length = std::countr_one(bits >> start);
                const int pixel = y * introWidth + (word * 64 + start) * groupWidth;
                copyPixels(frame + pixel, background + pixel, length * groupWidth);
                bits = length + start >= 64 ? 0 : bits & ~((std::uint64_t{1} << (start + length)) - 1);
            }
        }
    }
}

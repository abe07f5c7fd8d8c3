#pragma once

#include "display/PixelTypes.h"
#include "intro/PictureSize.h"

#include <cstdint>

// Where frameBuffer may differ from noiseBuffer, in groups of four pixels: 64
// bytes, one cache line of the aligned buffers. The scroller marks what it
// writes over the background, and addNoise marks what it changes in the
// background; the background copy then copies just the marked groups. Outside
// the effect rectangle that leaves frameBuffer the same exact copy of
// noiseBuffer that copying every pixel would, for a fraction of the memory
// traffic: most of the picture is background that nothing drew on. (The
// effects need no marks: they paint their rectangle whole from noiseBuffer
// every frame, which the background copy leaves to them.)
class FrameDamage {
public:
    void markPixel(int x, int y)
    {
        const int group = x / groupWidth;
        marks[y][group / 64] |= std::uint64_t{1} << (group % 64);
    }

    // Every pixel: for writes to either buffer made around the frame steps.
    void markAll();

    // Copies every marked group of `background` over `frame`, then forgets the marks.
    void restore(tovi::FloatPixel* frame, const tovi::FloatPixel* background);

private:
    static constexpr int groupWidth = 4;
    static constexpr int groupsPerRow = introWidth / groupWidth;
    static constexpr int wordsPerRow = (groupsPerRow + 63) / 64;
    static_assert(introWidth % groupWidth == 0, "rows hold whole groups");

    std::uint64_t marks[introHeight][wordsPerRow] = {};
};

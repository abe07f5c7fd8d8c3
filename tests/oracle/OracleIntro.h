#pragma once

#include "display/PixelTypes.h"

#include <cstdint>
#include <vector>

// The intro's frame steps written the plain way, with a state of their own:
// every block pixel of the scroller and every pixel of the wave panel takes its
// own sines and cosines, each operation in the order of the formulas. It is
// slow on purpose and serves as the reference that the program's renderer must
// match to the bit, frame after frame.
class OracleIntro {
public:
    static constexpr int width = 400;
    static constexpr int height = 300;

    OracleIntro();

    // One frame: frameCount and time advance, then noise, background copy,
    // scroller and effects, as the frame loop runs them.
    void advanceFrame();

    // The individual steps, for benchmarks that time one of them alone.
    void addNoise();
    void copyBackground();
    void drawScroller();
    void drawEffects();

    std::vector<tovi::FloatPixel> frameBuffer;
    std::vector<tovi::FloatPixel> noiseBuffer;
    float introTime = 0.0f;
    std::int32_t frameCount = 0;
    std::int32_t lineCount = 0;
    std::uint32_t randomState = 1;

private:
    int drawRandom();
    int drawGlyph(char character, int x);
    void drawBlockPixel(int xx, int yy, float s);
    void drawWipe(float t, const tovi::FloatPixel& colour);
    void drawWaves(float t, const tovi::FloatPixel& colour);
    tovi::FloatPixel& rectPixel(int i, int j);
};

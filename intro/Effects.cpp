#include "intro/Effects.h"

#include "intro/EffectPalette.h"
#include "intro/EffectPhase.h"
#include "intro/FloatMath.h"
#include "intro/IntroState.h"
#include "intro/PixelVector.h"

// Only the background and the effects ever reach the effect rectangle: right
// of column 150 the scroller's stretch d is at most 0, so its rows end at 55
// and its shadows at 70, far above row 100. The effects therefore paint the
// whole rectangle every frame straight from noiseBuffer, the background and
// the effect in one pass, which gives the same bits as adding the effect onto
// the frame's copy of the background; nothing they draw needs marking in
// frameDamage for the background copy.
namespace {
constexpr int rectLeft = 160;
constexpr int rectTop = 100;
constexpr int rectWidth = 200;
constexpr int rectHeight = 160;

static_assert(rectWidth % 4 == 0, "the wave panel works in groups of four columns");

// Row j of the rectangle in frameBuffer, from rectangle pixel (0, j) on.
tovi::FloatPixel* frameRow(IntroState& state, int j)
{
    return state.frameBuffer + (rectTop + j) * introWidth + rectLeft;
}

// The background under row j of the rectangle.
const tovi::FloatPixel* backgroundRow(const IntroState& state, int j)
{
    return state.noiseBuffer + (rectTop + j) * introWidth + rectLeft;
}

// Columns from to to - 1 of row j show the plain background.
void paintBackground(IntroState& state, int j, int from, int to)
{
    tovi::FloatPixel* pixels = frameRow(state, j);
    const tovi::FloatPixel* background = backgroundRow(state, j);
    for (int i = from; i < to; ++i) {
        storePixel(pixels[i], loadPixel(background[i]));
    }
}

// The first rectangle column strictly greater than the wipe's threshold, or
// rectWidth when there is none.
int firstColumnAbove(float threshold)
{
    if (!(threshold < static_cast<float>(rectWidth - 1))) {
        return rectWidth; // also for a threshold that is not a number
    }
    if (threshold < 0.0f) {
        return 0;
    }
    return static_cast<int>(threshold) + 1;
}
} // namespace

bool insideEffectRectangle(int x, int y)
{
    return x >= rectLeft && x < rectLeft + rectWidth && y >= rectTop && y < rectTop + rectHeight;
}

void drawWipe(IntroState& state, float t, const tovi::FloatPixel& colour)
{
    const FloatVector addend = colourVector(colour.blue, colour.green, colour.red);
    for (int j = 0; j < rectHeight; ++j) {
        const float row = static_cast<float>(j);
        const float a = 0.05f * row;
        const float b = 0.03f * row;
        // The front, with a ripple that changes every frame.
        const float threshold = 20.0f * (sinOf(300.0f * t + a) + 1.0f) * cosOf(5.0f * t + b) + 800.0f - 250.0f * t;
        // Every column i strictly greater than the threshold takes the colour.
        const int first = firstColumnAbove(threshold);
        paintBackground(state, j, 0, first);
        tovi::FloatPixel* pixels = frameRow(state, j);
        const tovi::FloatPixel* background = backgroundRow(state, j);
        for (int i = first; i < rectWidth; ++i) {
            storePixel(pixels[i], loadPixel(background[i]) + addend);
        }
    }
}

void drawWaves(IntroState& state, float t, const tovi::FloatPixel& colour)
{
    const float m = waveRamp(t);
    const float f = waveFade(t);
    const float amp = m * f;
    const FloatVector addend = colourVector(f * colour.blue, f * colour.green, f * colour.red);
    const float u = 150.0f * t;
    // The pattern's column terms depend on the column and the time alone: one
    // cosine and one sine per column and frame.
    float columnCos[rectWidth];
    float columnSin[rectWidth];
    for (int i = 0; i < rectWidth; ++i) {
        const float column = static_cast<float>(i);
        columnCos[i] = cosOf((u + column) * 0.018f);
        columnSin[i] = sinOf(t + 0.05f * column);
    }
    for (int j = 0; j < rectHeight; ++j) {
        const float row = static_cast<float>(j);
        const float s1 = sinOf(0.05f * row);
        const float s2 = sinOf((row - 123.0f * t) * 0.023255814f); // 1/43 in single precision
        tovi::FloatPixel* pixels = frameRow(state, j);
        const tovi::FloatPixel* background = backgroundRow(state, j);
        for (int i = 0; i < rectWidth; i += 4) {
            // w = amp (cos((u + i) 0.018) s1 + sin(t + 0.05 i) s2), four columns at once.
            const FloatVector w = amp * (loadFloats(columnCos + i) * s1 + loadFloats(columnSin + i) * s2);
            // The colour first, then the same w from red, green and blue.
            storePixel(pixels[i], (loadPixel(background[i]) + addend) - spreadLane<0>(w));
            storePixel(pixels[i + 1], (loadPixel(background[i + 1]) + addend) - spreadLane<1>(w));
            storePixel(pixels[i + 2], (loadPixel(background[i + 2]) + addend) - spreadLane<2>(w));
            storePixel(pixels[i + 3], (loadPixel(background[i + 3]) + addend) - spreadLane<3>(w));
        }
    }
}

void drawEffects(IntroState& state)
{
    const float t = effectPhase(state.introTime);
    const tovi::FloatPixel& colour = effectPalette[effectColourIndex(state.introTime)];
    switch (effectStretch(t)) {
    case StretchNothing:
        for (int j = 0; j < rectHeight; ++j) {
            paintBackground(state, j, 0, rectWidth);
        }
        break;
    case StretchWipe:
        drawWipe(state, t, colour);
        break;
    case StretchWaves:
        drawWaves(state, t, colour);
        break;
    }
}

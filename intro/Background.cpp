#include "intro/Background.h"

#include "intro/IntroState.h"

namespace {
constexpr int brightenings = 400;
constexpr int darkenings = 500;
constexpr float brightenStep = 0.05f;
constexpr float darkenStep = 0.1f;

// One random pixel of the background: the column is drawn first, then the row.
// frameBuffer no longer holds its value.
tovi::FloatPixel& randomPixel(IntroState& state)
{
    const int x = state.random.draw() % introWidth;
    const int y = state.random.draw() % introHeight;
    state.frameDamage.markPixel(x, y);
    return state.noiseBuffer[y * introWidth + x];
}
}

void addNoise(IntroState& state)
{
    for (int n = 0; n < brightenings; ++n) {
        tovi::FloatPixel& pixel = randomPixel(state);
        pixel.red = pixel.red + brightenStep;
        pixel.green = pixel.green + brightenStep;
        pixel.blue = pixel.blue + brightenStep;
    }
    // More is taken away than added, so the field darkens slowly; nothing is clamped.
    for (int n = 0; n < darkenings; ++n) {
        tovi::FloatPixel& pixel = randomPixel(state);
        pixel.red = pixel.red - darkenStep;
        pixel.green = pixel.green - darkenStep;
        pixel.blue = pixel.blue - darkenStep;
    }
}

void copyBackground(IntroState& state)
{
    // Outside the effect rectangle the two can differ only where the scroller
    // drew last frame or the background changed since, both marked; everywhere
    // else frameBuffer already holds the copy. The rectangle is drawEffects'.
    state.frameDamage.restore(state.frameBuffer, state.noiseBuffer);
}

/*
 * Steps the intro one frame, in a fixed order of drawing steps.
 */
#include "intro/Frame.h"

#include "intro/Background.h"
#include "intro/Effects.h"
#include "intro/IntroState.h"
#include "intro/Scroller.h"

namespace {
constexpr float timeStep = 0.08f;
}

void advanceFrame(IntroState& state)
{
    ++state.frameCount;
    state.introTime = state.introTime + timeStep;
    addNoise(state);
    // Only after addNoise, whose marks it copies.
    copyBackground(state);
    drawScroller(state);
    drawEffects(state);
}

#pragma once

#include "display/PixelTypes.h"

struct IntroState;

// The effect rectangle: columns 160-359, rows 100-259 of the picture.
bool insideEffectRectangle(int x, int y);

// Paints the effect rectangle of frameBuffer for the current phase: the
// background from noiseBuffer, with the phase's effect on it.
void drawEffects(IntroState& state);

// The two stretches that draw, for phase value t and one palette colour. Each
// paints the whole effect rectangle: the background from noiseBuffer with the
// effect added. Nothing outside the rectangle is touched.
void drawWipe(IntroState& state, float t, const tovi::FloatPixel& colour);
void drawWaves(IntroState& state, float t, const tovi::FloatPixel& colour);

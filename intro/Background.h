#pragma once

struct IntroState;

// Changes the persistent background in noiseBuffer.
void addNoise(IntroState& state);
// Makes frameBuffer a copy of noiseBuffer, the base of every frame, everywhere
// but the effect rectangle: that still holds the last frame's effect until
// drawEffects paints it whole from noiseBuffer, as every frame does.
void copyBackground(IntroState& state);

#pragma once

#include "display/PixelTypes.h"
#include "intro/FrameDamage.h"
#include "intro/PictureSize.h"
#include "intro/Random.h"

#include <cstdint>

// Everything the frame steps read and write, from the first frame on. Each
// program, tool or test that draws the picture owns one instance in static
// storage (it is nearly 4 MB, too large for a stack) and hands it to the
// steps; nothing else holds picture state. A fresh instance is a run from its
// start: both buffers zero, time and counters zero, the generator at its seed.
struct IntroState {
    IntroState() = default;
    // Copies would be 4 MB of stack and a second picture nobody draws.
    IntroState(const IntroState&) = delete;
    IntroState& operator=(const IntroState&) = delete;

    // The picture of the current frame, rebuilt every frame. Aligned to cache
    // lines for the copy and the conversion that read it whole.
    alignas(64) tovi::FloatPixel frameBuffer[introPixelCount] = {};
    // The background, kept from frame to frame.
    alignas(64) tovi::FloatPixel noiseBuffer[introPixelCount] = {};
    // Animation time: grows by 0.08 per frame, never wrapped.
    float introTime = 0.0f;
    // Incremented at the start of every frame: 1 during the first.
    std::int32_t frameCount = 0;
    // The scroller's line counter.
    std::int32_t lineCount = 0;
    // Where frameBuffer differs from noiseBuffer: nothing, while both are zero.
    FrameDamage frameDamage;
    // Draws the background's specks.
    RandomGenerator random;
};

// Makes state a fresh instance, in place: the run starts again from its first frame.
void restart(IntroState& state);

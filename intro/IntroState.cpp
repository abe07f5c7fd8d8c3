#include "intro/IntroState.h"

// Static storage: zero-filled before the entry function runs.
// Aligned to cache lines for the copy and the conversion that read them whole.
alignas(64) tovi::FloatPixel frameBuffer[introPixelCount];
alignas(64) tovi::FloatPixel noiseBuffer[introPixelCount];
float introTime = 0.0f;
std::int32_t frameCount = 0;
std::int32_t lineCount = 0;

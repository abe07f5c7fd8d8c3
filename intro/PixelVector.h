#pragma once

#include "display/PixelTypes.h"

#include <cstring>

// Four floats as one vector: the four floats of a pixel, or one value for four
// neighbouring columns. Each lane of an operation is rounded exactly as the
// same single-precision operation on its own, so vector code draws the same
// bits as scalar code.
using FloatVector = float __attribute__((vector_size(16)));

inline FloatVector loadPixel(const tovi::FloatPixel& pixel)
{
    FloatVector value;
    std::memcpy(&value, &pixel, sizeof value);
    return value;
}

inline void storePixel(tovi::FloatPixel& pixel, FloatVector value)
{
    std::memcpy(&pixel, &value, sizeof value);
}

inline FloatVector loadFloats(const float* four)
{
    FloatVector value;
    std::memcpy(&value, four, sizeof value);
    return value;
}

// Blue, green and red in pixel order, with 0 for float 0: adding or taking
// away such a vector changes red, green and blue and keeps the intro's float 0,
// which is always +0.
inline FloatVector colourVector(float blue, float green, float red)
{
    return FloatVector{0.0f, blue, green, red};
}

// colourVector(v, v, v) for the value v in lane `lane` of `values`, in one
// shuffle (index 4 is the first lane of the zero vector). GCC and Clang both
// know this spelling of the shuffle.
template <int lane>
inline FloatVector spreadLane(FloatVector values)
{
    return __builtin_shufflevector(values, FloatVector{}, 4, lane, lane, lane);
}

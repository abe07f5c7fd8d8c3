#pragma once

#include <cmath>

// Sines and cosines of single-precision arguments, taken in double precision
// and rounded to single precision. The last bits of the double result, where
// C libraries may differ, almost never change the float, so any good C library
// draws the same picture; the tests hold it to the bit with this build's.
inline float sinOf(float x)
{
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

inline float cosOf(float x)
{
    return static_cast<float>(std::cos(static_cast<double>(x)));
}

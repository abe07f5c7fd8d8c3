#pragma once

// The intro's picture: 400 x 300 pixels, row-major, top row first.
constexpr int introWidth = 400;
constexpr int introHeight = 300;
constexpr int introPixelCount = introWidth * introHeight;

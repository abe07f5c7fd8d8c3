#pragma once

#include "display/PixelTypes.h"

#include <cstdint>

// Draws a float frame as 8-bit BGR0 pixels (each channel by the display
// library's conversion rule, as the PNG frames are made), every pixel
// repeated into a scale × scale block. The destination holds
// width * scale × height * scale pixels, rows stride bytes apart.
void drawScaledPicture(const tovi::FloatPixel* frame, int width, int height, int scale, std::uint8_t* destination,
                       int stride);

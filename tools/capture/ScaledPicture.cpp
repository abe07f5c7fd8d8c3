#include "tools/capture/ScaledPicture.h"

#include "display/PixelConverter.h"

#include <cstddef>
#include <cstring>

void drawScaledPicture(const tovi::FloatPixel* frame, int width, int height, int scale, std::uint8_t* destination,
                       int stride)
{
    // XRGB8888 words lie in memory as blue, green, red, unused bytes.
    const tovi::PixelConverter* converter = tovi::findConverter(tovi::XBGRFFFF, tovi::XRGB8888);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * scale * 4;
    converter->begin();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = destination + static_cast<std::ptrdiff_t>(y) * scale * stride;
        converter->convert(frame + static_cast<std::ptrdiff_t>(y) * width, row, static_cast<std::uint32_t>(width));
        if (scale == 1) {
            continue;
        }
        // Widened in place from the right, where no pixel still to be read lies.
        for (int x = width - 1; x >= 0; --x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, row + 4 * x, 4);
            for (int copy = scale - 1; copy >= 0; --copy) {
                std::memcpy(row + 4 * (x * scale + copy), &pixel, 4);
            }
        }
        for (int copy = 1; copy < scale; ++copy) {
            std::memcpy(row + static_cast<std::ptrdiff_t>(copy) * stride, row, rowBytes);
        }
    }
    converter->end();
}

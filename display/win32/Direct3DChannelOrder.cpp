/*
 * Adapts converted rows to the memory order of Direct3D's back-buffer formats: RGB888 rows go out
 * as BGR888, and float rows are reordered in place.
 */
#include "display/win32/Direct3DChannelOrder.h"

#include <cstring>

namespace tovi {

PixelFormat surfaceLayout(PixelFormat format)
{
    return format == RGB888 ? BGR888 : format;
}

bool needsFloatReorder(PixelFormat format)
{
    return format == XBGRFFFF;
}

void toRedGreenBlueAlpha(void* row, std::uint32_t count)
{
    auto* bytes = static_cast<unsigned char*>(row);
    for (std::uint32_t i = 0; i < count; ++i) {
        float pixel[4];
        std::memcpy(pixel, bytes + i * sizeof pixel, sizeof pixel);
        // Each pixel is read as X, B, G, R floats and written back red first, with the unused X
        // slot becoming alpha 1.
        const float reordered[4] = {pixel[3], pixel[2], pixel[1], 1.0f};
        std::memcpy(bytes + i * sizeof pixel, reordered, sizeof reordered);
    }
}

} // namespace tovi

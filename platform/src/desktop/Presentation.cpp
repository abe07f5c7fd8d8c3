// Pixels shown in a window's client area.

#include "desktop/Desktop.h"

#include <cstring>

namespace desktop {

bool Desktop::present(HWND handle, const void* pixels, int width, int height, int pitchBytes)
{
    Window* window = liveWindow(handle);
    if (window == nullptr || pixels == nullptr || width < 0 || height < 0) {
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (window->pixels.size() != count) {
        window->pixels.resize(count);
    }
    window->pixelsWidth = width;
    window->pixelsHeight = height;
    const auto* bytes = static_cast<const unsigned char*>(pixels);
    for (int y = 0; y < height; ++y) {
        const auto* row = bytes + static_cast<std::ptrdiff_t>(y) * pitchBytes;
        std::uint32_t* out = window->pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            std::uint32_t word;
            std::memcpy(&word, row + x * 4, sizeof word);
            out[x] = word & 0x00FFFFFFu;
        }
    }
    host_.windowPresented(*window);
    return true;
}

}  // namespace desktop

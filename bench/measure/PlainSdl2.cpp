// The plain SDL2 program that the intro's presentation is measured against:
// it fills a 400 x 300 float frame, converts it with a scalar loop, uploads
// it with SDL_UpdateTexture, renders it with SDL's default renderer and
// sleeps 20 ms, frame after frame, until Escape or the window's close.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// Runs until Escape or the close button; the only way out of the frame loop is the return inside
// event polling.
int main(int argc, char** argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        SDL_Log("usage: plain_sdl2\nA 400 x 300 window titled \"plain\" drawing float frames through SDL's renderer;\n"
                "Escape or the close button ends it.");
        return 0;
    }
    constexpr int width = 400;
    constexpr int height = 300;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("plain_sdl2: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                                   SDL_TEXTUREACCESS_STREAMING, width, height)
                                               : nullptr;
    if (texture == nullptr) {
        SDL_Log("plain_sdl2: %s", SDL_GetError());
        return 1;
    }
    // Four floats per pixel in the order unused, blue, green, red; float 0 is never written and
    // stays 0.
    std::vector<float> frame(width * height * 4);
    std::vector<std::uint32_t> pixels(width * height);
    // Clamps to 0..1, then scales and truncates: 0.5 becomes 127, 1.0 becomes 255 and -0.2 becomes
    // 0.
    const auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    for (int n = 0;; ++n) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            // SDL_Quit tears down the window, renderer and texture together with SDL itself.
            if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) {
                SDL_Quit();
                return 0;
            }
        }
        // Blue follows the pixel index plus n, green the row plus n, red the column; for example i
        // = 401 at n = 0 is row 1, column 1, with blue 145/255.
        for (int i = 0; i < width * height; ++i) {
            frame[i * 4 + 1] = float((i + n) % 256) / 255.0f;
            frame[i * 4 + 2] = float((i / width + n) % 256) / 255.0f;
            frame[i * 4 + 3] = float((i % width) % 256) / 255.0f;
        }
        for (int i = 0; i < width * height; ++i) {
            // Red goes to bits 16-23, green to 8-15 and blue to 0-7, which is the 32-bit layout
            // that SDL_PIXELFORMAT_RGB888 expects.
            pixels[i] = channel(frame[i * 4 + 3]) << 16 | channel(frame[i * 4 + 2]) << 8 | channel(frame[i * 4 + 1]);
        }
        // The pitch is 400 * 4 = 1600 bytes, because the rows are packed.
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        // The fixed 20 ms pause keeps the rate at or below 50 frames per second, less whatever
        // time drawing takes.
        SDL_Delay(20);
    }
}

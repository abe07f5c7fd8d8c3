// Choosing the SDL2 host's presentation by the GL that would do the work.

#include "sdl2/PresentationChoice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace sdlhost {

namespace {

constexpr unsigned glRendererName = 0x1F01;  // GL_RENDERER

using GetString = const unsigned char* (*)(unsigned);

Presentation probe()
{
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        return Presentation::WindowSurface;
    }
    Presentation choice = Presentation::WindowSurface;
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        const std::string_view name = info.name != nullptr ? info.name : "";
        if (name.starts_with("opengl")) {
            // The renderer's context is current now.
            const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
            const unsigned char* gl = getString != nullptr ? getString(glRendererName) : nullptr;
            const std::string_view glName = gl != nullptr ? reinterpret_cast<const char*>(gl) : "";
            choice = isSoftwareRasteriser(glName) ? Presentation::WindowSurface : Presentation::Renderer;
        } else if ((info.flags & SDL_RENDERER_ACCELERATED) != 0) {
            choice = Presentation::Renderer;  // Direct3D, Metal: a GPU
        }
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(window);
    return choice;
}

}  // namespace

bool isSoftwareRasteriser(std::string_view glRenderer)
{
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("llvmpipe") != std::string::npos || lower.find("softpipe") != std::string::npos ||
           lower.find("swrast") != std::string::npos || lower.find("software rasterizer") != std::string::npos;
}

Presentation probePresentation()
{
    return probe();
}

}  // namespace sdlhost

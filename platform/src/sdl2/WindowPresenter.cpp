#include "sdl2/WindowPresenter.h"

#include "sdl2/RendererPresenter.h"
#include "sdl2/SurfacePresenter.h"

namespace sdlhost {

std::unique_ptr<WindowPresenter> makePresenter(SDL_Window* window, Presentation wanted)
{
    if (wanted == Presentation::Renderer) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer != nullptr) {
            return std::make_unique<RendererPresenter>(renderer);
        }
    }
    // Our stretch writes 32-bit XRGB pixels; a screen of another depth goes
    // through whatever renderer SDL has.
    const Uint32 format = SDL_GetWindowPixelFormat(window);
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
        return std::make_unique<RendererPresenter>(SDL_CreateRenderer(window, -1, 0));
    }
    auto images = std::make_unique<ShmImages>(window);
    if (!images->usable()) {
        images.reset();
        // SDL's window surface then: the X server's own image, not a texture
        // of SDL's renderer behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    return std::make_unique<SurfacePresenter>(window, std::move(images));
}

}  // namespace sdlhost

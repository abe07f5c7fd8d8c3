#include "sdl2/WindowPresenter.h"

#include "sdl2/RendererPresenter.h"
#include "sdl2/SurfacePresenter.h"

#include <cstring>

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
        // SDL's window surface then: under X11 the X server's own image, not
        // a texture of SDL's renderer behind it. Other drivers (Wayland) have
        // no image of their own: there SDL's renderer is the window surface,
        // and without it nothing would ever show.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    return std::make_unique<SurfacePresenter>(window, std::move(images));
}

} // namespace sdlhost

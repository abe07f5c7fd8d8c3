#pragma once

// The pictures of one SDL window: a presented frame stretched into the
// client area with nearest-neighbour sampling, black around it, and the system
// menu drawn over it while open. Two ways (PresentationChoice.h), chosen once
// when the window is made: our stretch straight into an image the X server
// takes (SurfacePresenter), or one texture upload at the frame's own size
// that the accelerated renderer stretches (RendererPresenter). Either way
// nothing is cleared that the frame covers, and a frame allocates nothing
// once the sizes settle.

#include "desktop/PresentedFrame.h"
#include "sdl2/PresentationChoice.h"

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace sdlhost {

class SystemMenuOverlay;

class WindowPresenter {
public:
    virtual ~WindowPresenter() = default;

    virtual Presentation presentation() const = 0;
    // `client` is the client area inside the SDL window; `menu` is drawn over
    // it when given.
    virtual void present(const desktop::PresentedFrame& frame, SDL_Rect client, const SystemMenuOverlay* menu) = 0;
    // A GDI rectangle (client coordinates, XRGB8888 colours) over what shows.
    virtual void rectangle(SDL_Rect client, RECT rect, std::uint32_t fill, std::uint32_t outline,
                           const SystemMenuOverlay* menu) = 0;
    // Shows again what was shown (exposed, moved, menu changed). False when
    // that is no longer at hand (the window surface was remade at a new size,
    // or a closed menu left its pixels): the window needs a new frame.
    virtual bool repaint(SDL_Rect client, const SystemMenuOverlay* menu) = 0;
};

// The presenter for `window` the way wanted, or the other way where the
// wanted one cannot work here: without an accelerated renderer our stretch,
// on a screen that is not 32-bit XRGB whatever renderer SDL has.
std::unique_ptr<WindowPresenter> makePresenter(SDL_Window* window, Presentation wanted);

} // namespace sdlhost

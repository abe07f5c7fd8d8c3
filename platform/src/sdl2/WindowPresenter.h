#pragma once

// The pictures of one SDL window: a presented frame stretched into the
// client area with nearest-neighbour sampling, black around it, and the system
// menu drawn over it while open. Two ways (PresentationChoice.h): our stretch
// straight into an image the X server takes (ShmImages, else SDL's window
// surface), or one texture upload at the frame's own size that the
// accelerated renderer stretches. Either way nothing is cleared
// that the frame covers, and a frame allocates nothing once the sizes settle.

#include "desktop/Frame.h"
#include "sdl2/PresentationChoice.h"
#include "sdl2/ShmImages.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>

namespace sdlhost {

class SystemMenuOverlay;

class WindowPresenter {
public:
    // Falls back to the window surface where the renderer cannot be made.
    WindowPresenter(SDL_Window* window, Presentation wanted);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    Presentation presentation() const { return presentation_; }

    // `client` is the client area inside the SDL window; `menu` is drawn over
    // it when given.
    void present(const desktop::Frame& frame, SDL_Rect client, const SystemMenuOverlay* menu);
    // A GDI rectangle (client coordinates, XRGB8888 colours) over what shows.
    void rectangle(SDL_Rect client, RECT rect, std::uint32_t fill, std::uint32_t outline,
                   const SystemMenuOverlay* menu);
    // Shows again what was shown (exposed, moved, menu changed). False when
    // that is no longer at hand (the window surface was remade at a new size,
    // or a closed menu left its pixels): the window needs a new frame.
    bool repaint(SDL_Rect client, const SystemMenuOverlay* menu);

    // An image of the window's size that our stretch draws into: one of the
    // shared-memory images, or SDL's window surface (index 0).
    struct Canvas {
        unsigned char* pixels = nullptr;
        int pitch = 0;
        int width = 0;
        int height = 0;
        int index = 0;
        bool fresh = false;
    };

private:
    void surfaceShow(const desktop::Frame* frame, SDL_Rect client, const SystemMenuOverlay* menu);
    void finish(const Canvas& canvas, const desktop::Frame* frame, SDL_Rect client, const SystemMenuOverlay* menu,
                bool whole, RECT changed = RECT{}, bool complete = true);
    Canvas surfaceCanvas();
    Canvas canvasForFrame();
    Canvas canvasShown();
    void rendererShow(SDL_Rect client, const SystemMenuOverlay* menu);

    SDL_Window* window_;
    Presentation presentation_;

    // Our stretch: the shared-memory images where the X server offers them,
    // else SDL's window surface; per image, whether the black around the
    // picture is there for the geometry it was drawn for.
    std::unique_ptr<ShmImages> images_;
    SDL_Surface* surface_ = nullptr;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    std::array<bool, 2> barsDrawn_{};
    std::array<RECT, 2> barsFor_{};
    bool menuShown_ = false;
    bool pictureLost_ = false;
    desktop::NearestStretch stretch_;

    // Renderer: the frame's texture and where it goes.
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool haveFrame_ = false;
    RECT destination_{};  // client coordinates
    bool haveRectangle_ = false;
    bool rectangleOnTop_ = false;
    RECT rectangle_{};
    std::uint32_t rectangleFill_ = 0;
    std::uint32_t rectangleOutline_ = 0;
};

}  // namespace sdlhost

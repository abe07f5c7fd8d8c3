#pragma once

// Our own stretch into an image of the window's size that the X server takes:
// the shared-memory images where the server offers them (ShmImages), else
// SDL's window surface. The black around the picture stays in each image
// and is drawn again only when the picture moves or something drew over it.

#include "desktop/PresentedFrame.h"
#include "sdl2/ShmImages.h"
#include "sdl2/WindowPresenter.h"

#include <SDL.h>

#include <array>
#include <memory>

namespace sdlhost {

class SurfacePresenter final : public WindowPresenter {
public:
    // `images` null: SDL's window surface.
    SurfacePresenter(SDL_Window* window, std::unique_ptr<ShmImages> images);
    ~SurfacePresenter() override;
    SurfacePresenter(const SurfacePresenter&) = delete;
    SurfacePresenter& operator=(const SurfacePresenter&) = delete;

    Presentation presentation() const override { return Presentation::WindowSurface; }
    void present(const desktop::PresentedFrame& frame, SDL_Rect client, const SystemMenuOverlay* menu) override;
    void rectangle(SDL_Rect client, RECT rect, std::uint32_t fill, std::uint32_t outline,
                   const SystemMenuOverlay* menu) override;
    bool repaint(SDL_Rect client, const SystemMenuOverlay* menu) override;

    // An image of the window's size that our stretch draws into: one of the
    // shared-memory images, or SDL's window surface (index 0).
    using Canvas = ShmImages::Target;

private:
    // A software renderer over one image, for drawing the system menu into
    // it: made when the menu is first drawn there and kept while the menu
    // stays open, so that the frames under an open menu make none.
    class MenuCanvas {
    public:
        // The renderer over `canvas`, made anew only for another image; null
        // where SDL cannot make one.
        SDL_Renderer* over(const Canvas& canvas);
        void release();

    private:
        struct FreeSurface {
            void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
        };
        struct DestroyRenderer {
            void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
        };
        std::unique_ptr<SDL_Surface, FreeSurface> surface_;
        std::unique_ptr<SDL_Renderer, DestroyRenderer> renderer_; // declared after: destroyed first
        const unsigned char* pixels_ = nullptr;
        int width_ = 0;
        int height_ = 0;
        int pitch_ = 0;
    };

    void finish(const Canvas& canvas, const desktop::PresentedFrame* frame, SDL_Rect client,
                const SystemMenuOverlay* menu, bool whole, RECT changed = RECT{}, bool complete = true);
    Canvas surfaceCanvas();
    Canvas canvasForFrame();
    Canvas canvasShown();
    // A fresh image holds no picture yet: made black, with no bars standing.
    Canvas clearedIfFresh(Canvas canvas);

    SDL_Window* window_;
    std::unique_ptr<ShmImages> images_;
    SDL_Surface* surface_ = nullptr;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    // Per image, whether the black around the picture is there for the
    // geometry it was drawn for.
    std::array<bool, 2> barsDrawn_{};
    std::array<RECT, 2> barsFor_{};
    std::array<MenuCanvas, 2> menuCanvases_{};
    bool menuShown_ = false;
    bool pictureLost_ = false;
    desktop::NearestStretch stretch_;
};

} // namespace sdlhost

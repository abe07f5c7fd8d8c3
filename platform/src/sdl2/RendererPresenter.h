#pragma once

// SDL's renderer: one texture upload at the frame's own size, which the
// renderer stretches (on the GPU where it is accelerated), the black around
// it, a GDI rectangle and the system menu drawn over it.

#include "sdl2/WindowPresenter.h"

#include <SDL.h>

namespace sdlhost {

class RendererPresenter final : public WindowPresenter {
public:
    // Takes the renderer; null shows nothing.
    explicit RendererPresenter(SDL_Renderer* renderer);
    ~RendererPresenter() override;
    RendererPresenter(const RendererPresenter&) = delete;
    RendererPresenter& operator=(const RendererPresenter&) = delete;

    Presentation presentation() const override { return Presentation::Renderer; }
    void present(const desktop::PresentedFrame& frame, SDL_Rect client, const SystemMenuOverlay* menu) override;
    void rectangle(SDL_Rect client, RECT rect, std::uint32_t fill, std::uint32_t outline,
                   const SystemMenuOverlay* menu) override;
    bool repaint(SDL_Rect client, const SystemMenuOverlay* menu) override;

private:
    void show(SDL_Rect client, const SystemMenuOverlay* menu);
    void drawRectangle(RECT clip, SDL_Rect client);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool haveFrame_ = false;
    RECT destination_{}; // client coordinates
    bool haveRectangle_ = false;
    bool rectangleOnTop_ = false;
    RECT rectangle_{};
    std::uint32_t rectangleFill_ = 0;
    std::uint32_t rectangleOutline_ = 0;
};

} // namespace sdlhost

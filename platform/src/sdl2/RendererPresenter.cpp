#include "sdl2/RendererPresenter.h"

#include "sdl2/PresenterRects.h"
#include "sdl2/SystemMenuOverlay.h"

#include <numeric>

namespace sdlhost {

namespace {

// Where the renderer puts the frame so that its nearest sampling, which takes
// the texel under each pixel's centre, picks the same frame pixel as our own
// stretch (destination column i shows column i * size / span). The centre of
// column i then samples at i * size / span plus half of the smallest step
// those values can have, gcd(size, span) / span: never across a texel edge.
float placement(LONG start, int size, LONG span)
{
    const int step = std::gcd(size, static_cast<int>(span));
    return static_cast<float>(start) + 0.5f - static_cast<float>(step) / (2.0f * static_cast<float>(size));
}

} // namespace

RendererPresenter::RendererPresenter(SDL_Renderer* renderer) : renderer_(renderer) {}

RendererPresenter::~RendererPresenter()
{
    if (texture_ != nullptr)
        SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
}

void RendererPresenter::present(const desktop::PresentedFrame& frame, SDL_Rect client, const SystemMenuOverlay* menu)
{
    if (renderer_ == nullptr || frame.width <= 0 || frame.height <= 0) {
        return;
    }
    if (texture_ == nullptr || textureWidth_ != frame.width || textureHeight_ != frame.height) {
        if (texture_ != nullptr)
            SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                     frame.height);
        textureWidth_ = frame.width;
        textureHeight_ = frame.height;
    }
    if (texture_ == nullptr) {
        return;
    }
    SDL_UpdateTexture(texture_, nullptr, frame.pixels, static_cast<int>(frame.pitchBytes));
    haveFrame_ = true;
    destination_ = frame.destination;
    // Around a caller's rectangle what was drawn there stays.
    haveRectangle_ = haveRectangle_ && !frame.blackAround;
    rectangleOnTop_ = false;
    show(client, menu);
}

void RendererPresenter::rectangle(SDL_Rect client, RECT rect, std::uint32_t fill, std::uint32_t outline,
                                  const SystemMenuOverlay* menu)
{
    haveRectangle_ = true;
    rectangleOnTop_ = true;
    rectangle_ = rect;
    rectangleFill_ = fill;
    rectangleOutline_ = outline;
    show(client, menu);
}

bool RendererPresenter::repaint(SDL_Rect client, const SystemMenuOverlay* menu)
{
    show(client, menu);
    return true;
}

void RendererPresenter::drawRectangle(RECT clip, SDL_Rect client)
{
    if (!haveRectangle_) {
        return;
    }
    const RECT r = offset(rectangle_, client.x, client.y);
    const auto colour = [this](std::uint32_t c) {
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                               static_cast<Uint8>(c), 255);
    };
    const SDL_Rect clipRect = asSdl(clip);
    SDL_RenderSetClipRect(renderer_, &clipRect);
    colour(rectangleFill_);
    const SDL_Rect inside = asSdl(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
    SDL_RenderFillRect(renderer_, &inside);
    colour(rectangleOutline_);
    const SDL_Rect outlineRect = asSdl(r);
    SDL_RenderDrawRect(renderer_, &outlineRect);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void RendererPresenter::show(SDL_Rect client, const SystemMenuOverlay* menu)
{
    if (renderer_ == nullptr) {
        return;
    }
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const RECT area{0, 0, outputWidth, outputHeight};
    const RECT clip = intersect(asRect(client), area);
    const RECT target = offset(destination_, client.x, client.y);
    const RECT inner = haveFrame_ ? intersect(target, clip) : RECT{0, 0, 0, 0};
    // Only what the frame leaves uncovered is painted black.
    const desktop::Uncovered around = desktop::uncovered(area, inner);
    if (around.count > 0) {
        SDL_Rect rects[4];
        for (int i = 0; i < around.count; ++i) {
            rects[i] = asSdl(around.parts[static_cast<std::size_t>(i)]);
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRects(renderer_, rects, around.count);
    }
    // A GDI rectangle drawn since the last frame lies over it; one drawn
    // before a frame into a caller's rectangle lies under it.
    if (!rectangleOnTop_) {
        drawRectangle(clip, client);
    }
    if (haveFrame_ && texture_ != nullptr && inner.right > inner.left) {
        const bool clipped = !sameRect(inner, target);
        if (clipped) {
            const SDL_Rect clipRect = asSdl(clip);
            SDL_RenderSetClipRect(renderer_, &clipRect);
        }
        const LONG spanX = target.right - target.left;
        const LONG spanY = target.bottom - target.top;
        const SDL_FRect to{placement(target.left, textureWidth_, spanX), placement(target.top, textureHeight_, spanY),
                           static_cast<float>(spanX), static_cast<float>(spanY)};
        SDL_RenderCopyF(renderer_, texture_, nullptr, &to);
        if (clipped) {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
    }
    if (rectangleOnTop_) {
        drawRectangle(clip, client);
    }
    if (menu != nullptr) {
        menu->draw(renderer_, client.x, client.y);
    }
    SDL_RenderPresent(renderer_);
}

} // namespace sdlhost
